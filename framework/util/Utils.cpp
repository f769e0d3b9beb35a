/*
 * Provides an empty body; the parameters are unnamed because nothing reads them.
 */
#include "framework/util/Utils.h"

namespace Vellum {

void Utils::DrawGizmoString(std::string_view, engine::Vec3, std::optional<engine::Color>) {}

}  // namespace Vellum
