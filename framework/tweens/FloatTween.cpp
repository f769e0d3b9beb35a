/*
 * Animates a registered float through its accessor: the start value is read once the delay has run
 * out, then each update writes the eased value before advancing progress. The remaining helpers
 * build the text of the lookup error.
 */
#include "framework/tweens/FloatTween.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "framework/ioc/TypeName.h"

namespace Vellum::Tweens {

void FloatTween::DoStart() {
    start = member->get(self);
}

void FloatTween::DoUpdate(float deltaTime) {
    if (isFinished) return;
    member->set(self, easeFunc(start, dest, tweenCoef));
    UpdateTweenCoef(deltaTime);
    if (tweenCoef >= 1.0f) {
        // Written outright because a curve need not reach dest exactly, and before FinishTween so
        // that finish listeners read the final value.
        member->set(self, dest);
        FinishTween();
    }
}

std::string FloatTween::DescribeObject(const engine::Object& obj) {
    // Scene objects read as "<object name> (<class>)", like the editor shows them.
    std::string type = IOC::QualifiedTypeName(typeid(obj));
    // A component is named after the game object that owns it; a plain engine object falls through
    // to its class name alone.
    if (const auto* component = dynamic_cast<const engine::Component*>(&obj))
        return component->GetGameObject().Name() + " (" + type + ")";
    if (const auto* object = dynamic_cast<const engine::GameObject*>(&obj))
        return object->Name() + " (" + type + ")";
    return type;
}

std::string FloatTween::DescribeType(std::type_index type) {
    return IOC::QualifiedTypeName(type);
}

std::string FloatTween::NotFoundMessage(const std::string& description) const {
    return "can't find property " + propName + " on " + description;
}

}  // namespace Vellum::Tweens
