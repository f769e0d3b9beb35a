#pragma once
// Named colours and numbers that control how something is drawn, with an optional picture and
// blend mode. The main colour is the one named "_Color"; world labels read "_OutlineColor" and
// "_OutlineWidth" from their font material. Reading a name never set gives white (colours) or
// 0 (numbers).

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Picture.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class Material {
public:
    static constexpr std::string_view kColor = "_Color";
    static constexpr std::string_view kOutlineColor = "_OutlineColor";
    static constexpr std::string_view kOutlineWidth = "_OutlineWidth";

    Material() = default;
    explicit Material(std::string name) : name(std::move(name)) {}

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }

    void SetColor(std::string_view property, engine::Color value);
    engine::Color GetColor(std::string_view property) const;
    bool HasColor(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;
    bool HasFloat(std::string_view property) const;

    /// The "_Color" colour.
    engine::Color Color() const { return GetColor(kColor); }
    void SetColor(engine::Color value) { SetColor(kColor, value); }

    const Picture& MainPicture() const { return picture; }
    void SetMainPicture(Picture p) { picture = std::move(p); }
    BlendMode Blend() const { return blend; }
    void SetBlend(BlendMode b) { blend = b; }

private:
    std::string name;
    std::vector<std::pair<std::string, engine::Color>> colors;
    std::vector<std::pair<std::string, float>> floats;
    Picture picture;
    BlendMode blend = BlendMode::Alpha;
};

}  // namespace engine
