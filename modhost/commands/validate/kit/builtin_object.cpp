#include "commands/validate/kit/builtin_object.h"

#include "object/object_builder.h"

namespace modhost::validate {

Object builtinObject() {
  ObjectBuilder b;
  b.layer(1, "Cube");
  const float h = 0.5f;
  b.point(-h, -h, -h, true);
  b.point(h, -h, -h);
  b.point(h, -h, h);
  b.point(-h, -h, h);
  b.point(-h, h, -h);
  b.point(h, h, -h);
  b.point(h, h, h);
  b.point(-h, h, h);
  b.point(0, 2, 0);
  b.polygon({0, 1, 2, 3}).surface("Green");
  b.polygon({0, 4, 5, 1}).surface("Blue").part("Walls").select();
  b.polygon({1, 5, 6, 2}).surface("Red").part("Walls");
  b.polygon({3, 2, 6, 7}).surface("Blue").part("Walls");
  b.polygon({0, 3, 7, 4}).surface("Red").part("Walls");
  b.polygon({4, 7, 6, 5}).surface("Green").part("Lid").select();
  b.polygon({0, 1, 5});
  b.selectionSet("Top", {4, 5, 6, 7, 8});
  b.selectionSet("NegZ", {0, 1, 4, 5});
  b.selectionSet("Diagonal", {0, 2, 6});
  return b.build();
}

}  // namespace modhost::validate
