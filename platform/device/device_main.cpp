// The process entry of programs that run on the device (library qv_device_main).
#include "platform/device/device.h"

int main(int argc, char** argv) { return deviceMain(argc, argv); }
