/*
 * Builds a Ball from parsed JSON, stopping at the first fault with a message that starts with
 * `source`. BallRecipe::FromJson checks the recipe, and both pictures receive only a callback that
 * runs PaintBall later.
 */
#include "skins/Ball.h"

#include <nlohmann/json.hpp>

#include <fmt/core.h>

namespace hexfall {

engine::Result<Ball> Ball::FromJson(const nlohmann::json& json, std::string_view source) {
    using R = engine::Result<Ball>;
    auto fail = [&](const std::string& what) {
        return R::Failure(fmt::format("{0}: {1}", source, what));
    };
    if (!json.is_object()) return fail("a ball is a JSON object");
    Ball b;
    try {
        // The contains test must come first: operator[] on a const json with a missing key is
        // undefined behaviour, not an exception.
        if (!json.contains("id") || !json["id"].is_number_integer())
            return fail("needs an integer \"id\"");
        b.id = json["id"].get<std::int32_t>();
        // A missing key keeps the default; a value of the wrong type throws and ends in the catch
        // below.
        b.ballName = json.value("ballName", b.ballName);
        b.isLocked = json.value("isLocked", b.isLocked);
    } catch (const nlohmann::json::exception& e) {
        return fail(e.what());
    }
    const auto recipe = json.find("recipe");
    if (recipe == json.end()) return fail("needs a \"recipe\"");
    engine::Result<BallRecipe> r = BallRecipe::FromJson(*recipe);
    if (!r) return fail("recipe: " + r.Error());
    b.recipe = r.Value();
    const std::string name = fmt::format("ball:{0}", b.id);
    // Painted when first shown: most skins are never seen in a run.
    auto painted = [recipe = b.recipe](int size) {
        // The recipe is copied into the callback, which runs after this function and its local `b`
        // are gone.
        return [recipe, size] { return PaintBall(recipe, size); };
    };
    b.spriteBig = engine::Picture(BIG_SIZE, BIG_SIZE, painted(BIG_SIZE), name + ":big");
    b.spriteSmall = engine::Picture(SMALL_SIZE, SMALL_SIZE, painted(SMALL_SIZE), name + ":small");
    return R::Ok(std::move(b));
}

}  // namespace hexfall
