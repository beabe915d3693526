#!/usr/bin/env bash
# Draws the program's two pictures with ImageMagick. Run once by hand; the PNGs are committed.
set -euo pipefail
cd "$(dirname "$0")"
font=DejaVu-Sans-Bold
plain=DejaVu-Sans

# White word mark on a transparent background (shown stretched to 247 x 123 on the blue splash).
convert -size 494x246 xc:none \
    -fill none -stroke white -strokewidth 9 \
    -draw "roundrectangle 40,62 120,142 14,14" \
    -strokewidth 11 -draw "polyline 60,84 100,84 60,120 100,120" \
    -stroke none -fill white -font "$font" -pointsize 92 \
    -annotate +140+140 "ZELVO" \
    -font "$plain" -pointsize 26 -annotate +144+186 "HOST ADAPTER" \
    -strip imgLogoWhite.png

# Connector pin-out: one row of seven pins with their names and bus roles.
w=1160; h=760
pins=("3V3" "GND" "IO0" "IO1" "IO2" "IO3" "IO4")
roles=("Power 3.3 V" "Ground" "SDA (I2C)|CS (SPI)" "CS (SPI)" "SCL (I2C)|MISO (SPI)" "SCK (SPI)" "MOSI (SPI)")
colours=("#C62828" "#212121" "#1565C0" "#6A1B9A" "#2E7D32" "#EF6C00" "#00838F")
args=(-size ${w}x${h} xc:white
      -fill "#333333" -font "$font" -pointsize 40 -gravity north -annotate +0+36 "Zelvo Host Adapter - Connector Pin-out"
      -gravity northwest
      -fill "#4A4A4A" -stroke "#222222" -strokewidth 4 -draw "roundrectangle 110,170 1050,330 22,22"
      -stroke none)
pitch=130; x0=190
for i in "${!pins[@]}"; do
    cx=$((x0 + i * pitch))
    args+=(-fill "#D4AF37" -stroke "#8C6D1F" -strokewidth 3
           -draw "rectangle $((cx - 26)),$((224)) $((cx + 26)),$((276))"
           -fill "#8C6D1F" -stroke none -draw "circle $cx,250 $((cx + 10)),250"
           -fill "${colours[$i]}" -stroke none -draw "line $cx,330 $cx,430"
           -draw "rectangle $((cx - 3)),330 $((cx + 3)),430"
           -fill white -font "$font" -pointsize 22 -annotate +$((cx - 7))+$((186)) "$((i + 1))"
           -fill "${colours[$i]}" -draw "roundrectangle $((cx - 56)),430 $((cx + 56)),480 10,10"
           -fill white -font "$font" -pointsize 26)
    label=${pins[$i]}
    args+=(-annotate +$((cx - 9 * ${#label}))+$((443)) "$label")
    IFS='|' read -r -a lines <<< "${roles[$i]}"
    y=500
    for line in "${lines[@]}"; do
        args+=(-fill "#222222" -font "$plain" -pointsize 19 -annotate +$((cx - 58))+$y "$line")
        y=$((y + 30))
    done
done
args+=(-fill "#555555" -font "$plain" -pointsize 22
       -annotate +110+640 "I2C mode: SDA on IO0, SCL on IO2."
       -annotate +110+676 "SPI mode: MISO on IO2, SCK on IO3, MOSI on IO4, chip select on IO0 or IO1."
       -depth 8 -strip imgZelvoPinout.png)
convert "${args[@]}"
