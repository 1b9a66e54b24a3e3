// The device's system services: files, modules and resources, menus as data, text helpers,
// local memory, the last error and process end.
#pragma once

#include "platform/system/errors.h"
#include "platform/system/files.h"
#include "platform/system/menus.h"
#include "platform/system/modules.h"
#include "platform/system/process.h"
#include "platform/system/resources.h"
#include "platform/system/special_folders.h"
#include "platform/system/strings.h"
