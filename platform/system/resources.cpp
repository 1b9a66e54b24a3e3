// The program's resources and the calls that find and load resources of any module.
#include "platform/system/resources.h"

#include <algorithm>
#include <map>

#include "platform/system/handles.h"
#include "platform/system/module_table.h"

namespace {

// Maps string id to text for the program only; it is filled by deviceRegisterStringTable, and a
// later registration overwrites an entry.
std::map<UINT, std::u16string>& stringTable() {
  static std::map<UINT, std::u16string> strings;
  return strings;
}

bool isProgram(HINSTANCE instance) {
  // Both NULL and the value GetModuleHandleW returns name the program.
  return instance == nullptr || valueOfHandle(instance) == programModuleValue();
}

// The resource record behind an HRSRC or an HGLOBAL from LoadResource (they share the value).
const ResourceRecord* recordOf(const void* handle) {
  // The handle's own value is the key into the resource records; an unknown value also sets
  // ERROR_INVALID_HANDLE.
  const ResourceRecord* record = findResourceRecord(reinterpret_cast<std::uintptr_t>(handle));
  if (!record) SetLastError(ERROR_INVALID_HANDLE);
  return record;
}

}  // namespace

HMODULE GetModuleHandleW(LPCWSTR moduleName) {
  // Only NULL is accepted, so even a module already opened with LoadLibraryW cannot be found by
  // name.
  if (moduleName != nullptr) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  return handleOfValue<HMODULE>(programModuleValue());
}

int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int size) {
  if (buffer == nullptr || size < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::u16string* text = nullptr;
  // Resource modules hold no strings, so any other instance gives a missing string.
  if (isProgram(instance)) {
    auto found = stringTable().find(id);
    if (found != stringTable().end()) text = &found->second;
  }
  if (size == 0) {
    *reinterpret_cast<LPCWSTR*>(buffer) = text ? text->data() : nullptr;
    if (!text) SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return text ? static_cast<int>(text->size()) : 0;
  }
  if (!text) {
    buffer[0] = 0;
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
  }
  // Example: a 5-unit text with size 3 copies 2 units, terminates at buffer[2] and returns 2.
  int copied = std::min(static_cast<int>(text->size()), size - 1);
  std::copy_n(text->data(), copied, buffer);
  buffer[copied] = 0;
  return copied;
}

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) {
  if (!findModule(module)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  std::uintptr_t value = findResourceValue(module, resourceNameOf(type), resourceNameOf(name));
  if (value == 0) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  return handleOfValue<HRSRC>(value);
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
  // The HGLOBAL is the same value as the HRSRC, so SizeofResource and LockResource accept either.
  return recordOf(resource) ? static_cast<HGLOBAL>(resource) : nullptr;
}

DWORD SizeofResource(HMODULE, HRSRC resource) {
  const ResourceRecord* record = recordOf(resource);
  return record ? static_cast<DWORD>(record->bytes.size()) : 0;
}

LPVOID LockResource(HGLOBAL loaded) {
  static BYTE emptyResource = 0;
  const ResourceRecord* record = recordOf(loaded);
  if (!record) return nullptr;
  // An empty resource still gets a non-null pointer, so a caller can tell it apart from a failed
  // lock.
  if (record->bytes.empty()) return &emptyResource;
  return const_cast<BYTE*>(record->bytes.data());
}

void deviceRegisterStringTable(const std::vector<StringResource>& strings) {
  for (const StringResource& s : strings) stringTable()[s.id] = s.text;
}

void deviceRegisterResource(LPCWSTR type, UINT id, std::vector<BYTE> bytes) {
  // The id is cut to 16 bits, so ids that differ only above bit 15 share one entry.
  putResource(nullptr, resourceNameOf(type), resourceNumber(static_cast<WORD>(id)),
              std::move(bytes));
}
