/* Included before every FreeType source of the browser build (tools/web-deps.sh): the page
   draws DejaVu Sans, a TrueType font, so FreeType keeps its TrueType driver, the sfnt tables and
   the anti-aliasing rasteriser, and none of the other font formats, variation fonts or colour
   glyphs. The glyphs come out the same: light hinting of a TrueType font with instructions
   uses its own (v40) hinter, never the auto-hinter. */
#define FT_CONFIG_MODULES_H <freetype-modules.h>
#define FT_CONFIG_OPTIONS_H <freetype-options.h>
