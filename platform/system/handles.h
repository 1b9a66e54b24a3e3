// Handle values of the system objects (files, modules, resources, menus; internal to
// platform/system/). Each value is handed out once, so a stale handle never names a newer
// object, and values are never addresses, so a handle of another kind is never mistaken for one.
#pragma once

#include <cstdint>

std::uintptr_t nextHandleValue();

template <typename Handle>
Handle handleOfValue(std::uintptr_t value) {
  return reinterpret_cast<Handle>(value);
}

template <typename Handle>
std::uintptr_t valueOfHandle(Handle handle) {
  return reinterpret_cast<std::uintptr_t>(handle);
}
