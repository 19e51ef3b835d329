/*
 * Defines the six constant default fonts of FrmFonts, which ModIni::SetDefaultFonts copies into
 * the font blocks and holders, and which WriteSettings uses for the lists font on every write.
 */
#include "FontHolders.h"

namespace lumeno {

const FontHolder FrmFonts::lblArabicDefault{"Simplified Arabic", 12.0f, true, false};
const FontHolder FrmFonts::lblEuropDefault{"Arial", 12.0f, true, false};
const FontHolder FrmFonts::lblCopticDefault{"Athanasius", 20.25f, false, false};
const FontHolder FrmFonts::lblGreekDefault{"Bwgrki", 15.75f, false, true};
const FontHolder FrmFonts::lblHebrowDefault{"Bwhebb", 20.25f, false, false};
const FontHolder FrmFonts::lblListsDefaultFont{"Simplified Arabic", 11.25f, true, false};

} // namespace lumeno
