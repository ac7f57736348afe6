// Builds objects in code, for tests, examples and benchmarks.
//
//   ObjectBuilder b;
//   b.layer(0, "Cube");
//   b.point(0, 0, 0); ...
//   b.polygon({0, 1, 2, 3}).surface("Red").part("Walls").select();
//   b.selectionSet("Top", {4, 5, 6, 7});
//   modhost::Object object = b.build();
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "object/object.h"

namespace modhost {

class ObjectBuilder {
 public:
  // Starts a new layer; points and polygons go to the current layer. A
  // builder without an explicit layer makes layer 0 on first use.
  ObjectBuilder& layer(int number, const std::string& name = "");
  std::uint32_t point(float x, float y, float z, bool selected = false);
  ObjectBuilder& polygon(const std::vector<std::uint32_t>& points, FourCC type = kFace);
  // The following apply to the polygon added last.
  ObjectBuilder& surface(const std::string& name);
  ObjectBuilder& part(const std::string& name);
  ObjectBuilder& tag(FourCC type, const std::string& text);
  ObjectBuilder& select(bool selected = true);
  // Selection flags by index in the current layer.
  ObjectBuilder& selectPoints(std::initializer_list<std::uint32_t> points);
  ObjectBuilder& selectPolygons(std::initializer_list<std::uint32_t> polygons);
  // A PICK map of dimension 0 holding `points` of the current layer.
  ObjectBuilder& selectionSet(const std::string& name, const std::vector<std::uint32_t>& points);
  // A vertex map entry of any type and dimension.
  ObjectBuilder& vertexMapValue(FourCC type, const std::string& name, std::uint32_t point,
                                const std::vector<float>& value);

  Object build() const { return object_; }

 private:
  Layer& current();

  Object object_;
};

}  // namespace modhost
