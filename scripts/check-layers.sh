#!/usr/bin/env bash
# Fails when an #include runs against the arrows of DESIGN.md: programs -> wndlib -> win16.h
# (platform/include) -> the platform's layers -> the display driver. Each rule names the files it
# covers, the includes they may not have, and why; every offending line is printed.
# Usage: scripts/check-layers.sh (CI runs it before the tests)
set -uo pipefail
cd "$(dirname "$0")/.."

layers='kernel|gdi|display|media|user|lz|shell|automation|a11y'
host_apis='SDL[^>]*|ft2build\.h|freetype/[^>]*|fontconfig/[^>]*|png\.h|mspack\.h|X11/[^>]*|atk/[^>]*|atk-bridge\.h|glib[^>]*|gio/[^>]*|dbus/[^>]*'
posix='unistd\.h|sys/[^>]*|dirent\.h|fcntl\.h|pthread\.h|ftw\.h|dlfcn\.h|signal\.h|poll\.h'

# Each rule: folders (space-separated) ; files left out (regex on the path, or -) ; forbidden include
# (extended regex) ; why.
rules=(
  "platform/include ; - ; \"($layers)/ ; win16.h stands on nothing of the layers"
  "platform/kernel ; - ; \"(gdi|display|media|user|lz|shell|automation|a11y)/ ; the kernel stands on nothing else of the platform"
  "platform/gdi ; - ; \"(display|media|user|lz|shell|automation)/ ; gdi stands on the kernel only"
  "platform/display ; - ; \"(media|user|lz|shell|automation)/ ; a display driver stands on gdi and the kernel only"
  "platform/media ; - ; \"(user|lz|shell|automation)/ ; media stands on the driver interface, gdi and the kernel"
  "platform/user ; - ; \"(lz|shell|automation)/ ; user stands on media, the driver interface, gdi and the kernel"
  "platform/a11y ; - ; \"(kernel|gdi|display|media|user|lz|shell|automation)/ ; the accessibility bridge reads USER through win16.h alone"
  "platform tests bench fuzz ; ^platform/(a11y|user)/ ; \"a11y/ ; only USER feeds the accessibility bridge; nothing above it knows the bridge"
  "platform ; ^platform/a11y/ ; <(atk/[^>]*|atk-bridge\.h|glib[^>]*|gio/[^>]*|dbus/[^>]*)> ; only the accessibility bridge uses ATK, GLib and D-Bus"
  "platform/lz ; - ; \"(gdi|display|media|user|shell|automation)/ ; lz stands on the kernel only"
  "platform/shell ; - ; \"automation/ ; the shell is no part of the test harness"
  "platform ; ^platform/(display/sdl|display/headless|automation)/ ; \"display/(sdl|headless)/ ; outside a driver only its interface (display/driver.h) is known; the harness alone drives the headless one"
  "platform ; ^platform/display/sdl/ ; <(SDL[^>]*|X11/[^>]*)> ; only the sdl driver talks to SDL"
  "platform ; ^platform/gdi/ ; <(ft2build\.h|freetype/[^>]*|fontconfig/[^>]*|png\.h)> ; only gdi uses FreeType, fontconfig and libpng"
  "platform ; ^platform/lz/ ; <mspack\.h> ; only lz uses libmspack"
  "platform ; - ; \"(drillo|brevix|wnd)[a-z_]*\.h\" ; nothing in the platform knows the programs or wndlib"
  "wndlib drillo brevix tools examples ; - ; \"($layers)/ ; programs and wndlib use win16.h only, never a layer's own header"
  "wndlib drillo brevix tools examples ; ^tools/cards/picture_convert\.cpp$ ; <($host_apis|$posix)> ; programs and wndlib use win16.h and the C++ standard library only (the cards tool's picture converter reads decks' PNG files with libpng)"
  "wndlib ; - ; \"(drillo|brevix)[a-z_]*\.h\" ; wndlib does not know the programs"
  "platform wndlib drillo brevix tools examples ; ^platform/(automation/|user/menus/menu_(bar|tracker)\\.cpp$) ; \"user/harness_hooks\\.h\" ; the harness's hooks are for the harness and the tests alone"
  "platform wndlib drillo brevix tools examples bench ; ^platform/shell/help/(help_viewer|topic_view)\\.cpp$ ; \"shell/help/help_test_hooks\\.h\" ; the help viewer's hooks are for the tests alone"
  "tests bench fuzz ; ^tests/display/headless_test\.cpp$ ; \"display/headless/ ; tests reach the headless driver through automation::headless (the driver's own test aside)"
)

failed=0
for rule in "${rules[@]}"; do
  IFS=';' read -r folders skip pattern reason <<<"$rule"
  skip="${skip// /}"
  pattern="${pattern// /}"
  existing=()
  for f in $folders; do [ -d "$f" ] && existing+=("$f"); done
  [ ${#existing[@]} -eq 0 ] && continue
  while IFS= read -r hit; do
    file="${hit%%:*}"
    if [ "$skip" != "-" ] && [[ "$file" =~ $skip ]]; then continue; fi
    echo "$hit"
    echo "    ->$reason"
    failed=1
  done < <(git ls-files --cached --others --exclude-standard -- "${existing[@]}" | grep -E '\.(cpp|h)$' | xargs -r grep -snE "^[[:space:]]*#[[:space:]]*include[[:space:]]*$pattern" /dev/null)
done
if [ $failed -ne 0 ]; then
  echo "check-layers: includes against the layers' arrows (see DESIGN.md)" >&2
  exit 1
fi
echo "check-layers: every include follows the arrows"
