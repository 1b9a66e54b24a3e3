// The module and resource tables.
#include "platform/system/module_table.h"

#include <unordered_map>

#include "platform/system/handles.h"

namespace {

// Modules and resources are keyed by handle value. program is the value of the program's own
// module, which is always present.
struct Tables {
  std::unordered_map<std::uintptr_t, ModuleRecord> modules;
  std::unordered_map<std::uintptr_t, ResourceRecord> resources;
  std::uintptr_t program = 0;
};

Tables& tables() {
  // The program module is registered on first use of the tables.
  static Tables instance = [] {
    Tables t;
    t.program = nextHandleValue();
    t.modules.emplace(t.program, ModuleRecord{});
    return t;
  }();
  return instance;
}

// A null module means the program's own module.
std::uintptr_t moduleValue(HMODULE module) {
  return module ? valueOfHandle(module) : tables().program;
}

// Accepts 1 to 5 decimal digits up to 65535. "#70000" fails here, so that name is kept as text.
bool parseNumber(std::u16string_view digits, WORD& number) {
  if (digits.empty() || digits.size() > 5) return false;
  unsigned value = 0;
  for (char16_t c : digits) {
    if (c < u'0' || c > u'9') return false;
    value = value * 10 + (c - u'0');
  }
  if (value > 0xFFFF) return false;
  number = static_cast<WORD>(value);
  return true;
}

}  // namespace

std::uintptr_t nextHandleValue() {
  // Above the 16-bit numbers that MAKEINTRESOURCEW carries, below any mapped address.
  static std::uintptr_t next = 0x10000;
  next += 4;
  // The first value handed out is 0x10004, and values step by 4.
  return next;
}

// Values below 0x10000 are numbers carried as pointers. "#123" gives number 123. Any other text is
// a name with ASCII a-z folded to upper case, so "Menu" and "MENU" are the same key.
ResourceName resourceNameOf(LPCWSTR nameOrNumber) {
  ResourceName name;
  if (nameOrNumber == nullptr) return name;
  std::uintptr_t value = reinterpret_cast<std::uintptr_t>(nameOrNumber);
  if ((value >> 16) == 0) {
    name.number = static_cast<WORD>(value);
    return name;
  }
  std::u16string_view text(nameOrNumber);
  if (!text.empty() && text[0] == u'#' && parseNumber(text.substr(1), name.number)) return name;
  name.numbered = false;
  for (char16_t c : text) name.text += (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
  return name;
}

std::uintptr_t programModuleValue() { return tables().program; }

ModuleRecord* findModule(HMODULE module) {
  auto found = tables().modules.find(moduleValue(module));
  return found == tables().modules.end() ? nullptr : &found->second;
}

ModuleRecord* findModuleByPath(const std::string& path, HMODULE* handle) {
  for (auto& [value, module] : tables().modules) {
    // The program module is never matched by path. The first match in table order is returned.
    if (value != tables().program && module.path == path) {
      *handle = handleOfValue<HMODULE>(value);
      return &module;
    }
  }
  return nullptr;
}

HMODULE addModule(ModuleRecord module) {
  std::uintptr_t value = nextHandleValue();
  tables().modules.emplace(value, std::move(module));
  return handleOfValue<HMODULE>(value);
}

// The program module is never removed. Removing a module erases its resource records too, so their
// values stop resolving in findResourceRecord.
void removeModule(HMODULE module) {
  std::uintptr_t value = moduleValue(module);
  if (value == tables().program) return;
  auto found = tables().modules.find(value);
  if (found == tables().modules.end()) return;
  for (auto& [key, resource] : found->second.resources) tables().resources.erase(resource);
  tables().modules.erase(found);
}

void putResource(HMODULE module, const ResourceName& type, const ResourceName& name,
                 std::vector<BYTE> bytes) {
  ModuleRecord* record = findModule(module);
  if (!record) return;
  // Each call draws a new value. Storing the same type and name again points the module's map at
  // the new record.
  std::uintptr_t value = nextHandleValue();
  tables().resources.emplace(value, ResourceRecord{moduleValue(module), std::move(bytes)});
  record->resources[{type, name}] = value;
}

const ResourceRecord* findResourceRecord(std::uintptr_t value) {
  auto found = tables().resources.find(value);
  return found == tables().resources.end() ? nullptr : &found->second;
}

// Returns 0 when the module or resource is missing. 0 is never a handle value, since values start
// above 0x10000.
std::uintptr_t findResourceValue(HMODULE module, const ResourceName& type,
                                 const ResourceName& name) {
  ModuleRecord* record = findModule(module);
  if (!record) return 0;
  auto found = record->resources.find({type, name});
  return found == record->resources.end() ? 0 : found->second;
}
