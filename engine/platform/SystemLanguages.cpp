/*
 * Turns SDL's list of preferred locales into language codes, keeping its order; language "de" with
 * country "CH" becomes "de-CH", and a missing country leaves "de".
 */
#include "engine/platform/SystemLanguages.h"

#include <SDL.h>

namespace engine {

std::vector<std::string> SystemLanguages() {
    std::vector<std::string> codes;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return codes;
    // The array ends with an entry whose language is null, and is one allocation, so the single
    // SDL_free below releases it all.
    for (const SDL_Locale* l = locales; l->language; ++l) {
        std::string code = l->language;
        if (l->country) code += std::string("-") + l->country;
        codes.push_back(std::move(code));
    }
    SDL_free(locales);
    return codes;
}

}  // namespace engine
