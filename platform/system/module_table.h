// The loaded modules and their resources (internal to platform/system/). The program itself is
// a module that is always there; resource modules come and go with LoadLibraryW / FreeLibrary.
#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/win_types.h"

// A resource name or type: a number, or an upper-cased text.
struct ResourceName {
  bool numbered = true;
  WORD number = 0;
  std::u16string text;
  auto operator<=>(const ResourceName&) const = default;
};
// "#123" reads as the number 123; other texts compare case-insensitively (ASCII).
ResourceName resourceNameOf(LPCWSTR nameOrNumber);
inline ResourceName resourceNumber(WORD number) { return ResourceName{true, number, {}}; }

struct ResourceRecord {
  std::uintptr_t module = 0;
  std::vector<BYTE> bytes;
};

struct ModuleRecord {
  // UTF-8 with "/"; empty for the program (whose path GetModuleFileNameW works out).
  std::string path;
  int references = 1;
  // (type, name) -> handle value of the resource record.
  std::map<std::pair<ResourceName, ResourceName>, std::uintptr_t> resources;
};

std::uintptr_t programModuleValue();
// NULL means the program. Null for an unknown handle.
ModuleRecord* findModule(HMODULE module);
ModuleRecord* findModuleByPath(const std::string& path, HMODULE* handle);
HMODULE addModule(ModuleRecord module);
// Drops the module and its resources.
void removeModule(HMODULE module);

// Adds (or replaces) a resource of a module; the replaced record stays alive, since the
// program may still hold its bytes.
void putResource(HMODULE module, const ResourceName& type, const ResourceName& name,
                 std::vector<BYTE> bytes);
// The record of a live resource handle value, null otherwise.
const ResourceRecord* findResourceRecord(std::uintptr_t value);
// The handle value of a module's resource, 0 if missing.
std::uintptr_t findResourceValue(HMODULE module, const ResourceName& type,
                                 const ResourceName& name);
