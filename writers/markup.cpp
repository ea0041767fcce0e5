/*
 * Escapes text for markup in one pass, so the ampersands it writes are not escaped again.
 */
#include "writers/markup.h"

namespace writers {

std::string markupescape(std::string_view text, apostrophe form)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += form == apostrophe::named ? "&apos;" : "&#39;"; break;
        default:
            // Without the cast, UTF-8 bytes would be negative where char is signed and turn into
            // '?'.
            out += (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') || c == 0x7f ? '?' : c;
        }
    }
    return out;
}

}  // namespace writers
