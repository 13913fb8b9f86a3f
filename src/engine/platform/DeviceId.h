#pragma once

#include <string>

namespace kv {

/// This machine's stable id: the systemd or D-Bus machine id, else one derived
/// from the host name. A secret (it keys the save file): never log or show it.
/// The windowed game, headless runs and the tools all use this one id, so they
/// can read each other's save files.
std::string machine_device_id();

}  // namespace kv
