// The platform's own settings: where they live and what they say.
#pragma once

#include <string>

namespace kernel {

// Host folder of platform.ini: $WIN16_PREFIX, else $XDG_CONFIG_HOME/win16 (~/.config/win16).
const std::string& SettingsFolder();
// Host folder of drive C:: $WIN16_PREFIX/drive_c, else $XDG_DATA_HOME/win16/drive_c
// (~/.local/share/win16/drive_c).
const std::string& DriveCFolder();
// $WIN16_PREFIX without a trailing slash; empty when it is not set.
const std::string& PrefixFolder();
// Host folder of what the platform keeps only to start faster (deleting it loses nothing):
// $WIN16_PREFIX/cache, else $XDG_CACHE_HOME/win16 (~/.cache/win16); empty with no home at all.
std::string CacheFolder();
// $XDG_DATA_HOME (~/.local/share) and $XDG_CONFIG_HOME (~/.config), whatever the prefix.
std::string XdgDataHome();
std::string XdgConfigHome();
// A value of platform.ini; false when it is not set.
bool PlatformSettingValue(const std::string& section, const std::string& key, std::string* value);
// A whole number of [platform] from low to high, else def. A value that is set but is no such number
// is reported on stderr, once per key and value, so a mistyped setting does not pass unseen.
int PlatformSettingInRange(const char* key, int def, int low, int high);
// Whether a speed feature is on: platform.ini's [debug] section names it with 0 (off: its plain path
// runs, so that a benchmark can say what the feature buys) or 1 (on); otherwise by_default.
// font_child, glyph_rows_store, folder_notices and font_answers_store are on by default, frame_pages
// off. docs/performance.md lists them with what each buys.
bool SpeedFeatureOn(const char* name, bool by_default = true);
// A number that changes whenever the settings are read afresh (ResetPlatformState), for those who
// keep what a setting said.
unsigned SettingsGeneration();

}  // namespace kernel

// Forgets what the platform cached of its settings and drives (a new prefix: ScopedPrefix, the harness).
void ResetPlatformState();
