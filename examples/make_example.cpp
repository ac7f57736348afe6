// Writes the example object: make_example [FILE], by default tower.lwo here.
// The build runs it to regenerate examples/tower.lwo.
#include <iostream>

#include "tower_object.h"

int main(int argc, char** argv) {
  if (argc > 2) {
    std::cerr << "usage: make_example [FILE]\n";
    return 2;
  }
  std::string path = argc == 2 ? argv[1] : "tower.lwo";
  std::string error;
  if (!modhost::lwo2::writeObjectFile(quorlex::examples::buildTowerObject(), path, error,
                                      quorlex::examples::towerWriteOptions())) {
    std::cerr << "make_example: " << error << '\n';
    return 1;
  }
  return 0;
}
