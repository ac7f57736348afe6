#include "commands/validate/kit/builtin_object.h"

#include "object/cube.h"
#include "object/object_builder.h"

namespace modhost::validate {

Object builtinObject() {
  ObjectBuilder b;
  b.layer(1, "Cube");
  addCube(b);
  const std::uint32_t lone = b.point(0, 2, 0);
  b.selectionSet("Top", {lone});
  b.polygon({0, 1, 5});
  b.selectPoints({0}).selectPolygons({1, 5});
  return b.build();
}

}  // namespace modhost::validate
