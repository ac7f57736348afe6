// The floor for `modhost info`: a minimal one-pass LWO2 reader of the same
// fields (layers, points, polygons with their types, SURF and PART tags, the
// TAGS strings, vertex maps with their entries), written for the benchmark
// alone. The file is mapped, each array is sized once from its chunk's
// length and filled in one pass, large arrays go in huge pages, and the
// counts that info reports (polygons per surface and part, entries per map)
// are printed. Only the checks that keep it in bounds are made: no messages,
// no limits, no tolerance of odd files.
//
//   quorlex_floor_reader FILE
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

// Uninitialised, mapped, huge-page arrays: what the reader's arrays cost.
template <typename T>
struct Array {
  T* data = nullptr;
  std::size_t size = 0, capacity = 0;
  // Makes room for `more` elements past `size`, which the caller advances itself. Growth at least
  // doubles the capacity and rounds up to whole 2 MiB blocks: a first reserve of 1000 floats needs
  // 4000 bytes, maps 2,097,152 and leaves a capacity of 524,288. A growing call moves the data, so
  // pointers into it must be taken afterwards.
  void reserve(std::size_t more) {
    if (size + more <= capacity) return;
    std::size_t wanted = std::max(size + more, capacity * 2);
    std::size_t bytes = (wanted * sizeof(T) + (2u << 20) - 1) & ~std::size_t((2u << 20) - 1);
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) std::abort();
    madvise(block, bytes, MADV_HUGEPAGE);
    if (data != nullptr) std::memcpy(block, data, size * sizeof(T));
    data = static_cast<T*>(block);
    capacity = bytes / sizeof(T);
  }
};

std::uint32_t u4(const std::uint8_t* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
         p[3];
}
std::uint16_t u2(const std::uint8_t* p) { return std::uint16_t((p[0] << 8) | p[1]); }
// A VX index; false past `end`.
bool vx(const std::uint8_t*& p, const std::uint8_t* end, std::uint32_t& value) {
  // A first byte of 0xFF marks the four-byte form, whose low 24 bits are the index: 00 05 gives 5,
  // FF 01 00 00 gives 65536. On failure neither `p` nor `value` changes.
  if (p < end && p[0] != 0xFF && end - p >= 2) return value = u2(p), p += 2, true;
  if (p < end && end - p >= 4) return value = u4(p) & 0xFFFFFF, p += 4, true;
  return false;
}
// Packs the letters in the order u4 reads bytes, so a chunk's id compares as one integer. The
// fifth char is the literal's NUL.
constexpr std::uint32_t id(const char (&text)[5]) {
  return (std::uint32_t(std::uint8_t(text[0])) << 24) |
         (std::uint32_t(std::uint8_t(text[1])) << 16) |
         (std::uint32_t(std::uint8_t(text[2])) << 8) | std::uint32_t(std::uint8_t(text[3]));
}

struct Map {
  std::uint32_t type;
  std::string_view name;
  Array<std::uint32_t> points;
  Array<float> values;
};

// Polygon i owns the vertices from starts[i] up to starts[i + 1], so `starts` holds one entry more
// than `types` once a POLS chunk is read. The two bases are where the latest PNTS and POLS chunks
// began, since indices in the file count from there.
struct Layer {
  Array<float> positions;
  Array<std::uint32_t> vertices, starts;
  Array<std::uint32_t> types;
  Array<std::int32_t> surface, part;  // TAGS index per polygon, -1 none
  std::vector<Map> maps;
  std::size_t pointBase = 0, polygonBase = 0;
};

int fail(const char* what) {
  std::fprintf(stderr, "floor reader: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return fail("usage: quorlex_floor_reader FILE");
  int descriptor = open(argv[1], O_RDONLY);
  struct stat status {};
  if (descriptor < 0 || fstat(descriptor, &status) != 0) return fail("cannot open the file");
  const std::size_t size = std::size_t(status.st_size);
  auto* file =
      static_cast<const std::uint8_t*>(mmap(nullptr, size, PROT_READ, MAP_PRIVATE, descriptor, 0));
  // The mapping and size tests come first because the id tests read the first 12 bytes. An empty
  // file ends here too, as mmap refuses a length of 0.
  if (file == MAP_FAILED || size < 12 || u4(file) != id("FORM") || u4(file + 8) != id("LWO2"))
    return fail("not an LWO2 file");
  madvise(const_cast<std::uint8_t*>(file), size, MADV_SEQUENTIAL);

  std::vector<std::string_view> tags;
  // One layer exists from the start so that `layers.back()` is valid before any LAYR; the first
  // LAYR takes it over and later ones add more.
  std::vector<Layer> layers(1);
  bool layerSeen = false;
  const std::uint8_t* at = file + 12;
  // The FORM length leaves out its own eight-byte header. Capping the end at the file's size keeps
  // the loop inside the mapping.
  const std::uint8_t* const end = file + std::min<std::size_t>(size, 8 + u4(file + 4));
  while (end - at >= 8) {
    const std::uint32_t chunk = u4(at);
    const std::size_t length = u4(at + 4);
    const std::uint8_t* body = at + 8;
    if (length > std::size_t(end - body)) return fail("a chunk runs past the end");
    const std::uint8_t* const stop = body + length;
    Layer& layer = layers.back();
    if (chunk == id("LAYR")) {
      // emplace_back may move the layers and leave `layer` dangling, so this branch must not use
      // it afterwards.
      if (layerSeen) layers.emplace_back();
      layerSeen = true;
    } else if (chunk == id("TAGS")) {
      while (body < stop) {
        const void* nul = std::memchr(body, 0, std::size_t(stop - body));
        if (nul == nullptr) return fail("a tag without its NUL");
        std::size_t n = std::size_t(static_cast<const std::uint8_t*>(nul) - body);
        tags.emplace_back(reinterpret_cast<const char*>(body), n);
        // A string and its NUL are padded to an even length: 3 letters take 4 bytes, 4 letters
        // take 6.
        body += (n + 2) & ~std::size_t(1);
      }
    } else if (chunk == id("PNTS")) {
      const std::size_t count = length / 12;
      layer.pointBase = layer.positions.size / 3;
      layer.positions.reserve(count * 3);
      float* out = layer.positions.data + layer.positions.size;
      for (std::size_t i = 0; i < count * 3; ++i) out[i] = std::bit_cast<float>(u4(body + 4 * i));
      layer.positions.size += count * 3;
    } else if (chunk == id("POLS") && length >= 4) {
      const std::uint32_t type = u4(body);
      body += 4;
      // Every count and every index takes at least two bytes, so half the bytes bound both the
      // polygons and the vertices. Reserving that much up front keeps `vertex` valid through the
      // loop, which does not check for room. A quad with short indices takes 10 bytes: `most` is
      // 5, enough for its 1 polygon and 4 vertices.
      const std::size_t most = std::size_t(stop - body) / 2;
      layer.polygonBase = layer.types.size;
      layer.vertices.reserve(most), layer.starts.reserve(most + 1), layer.types.reserve(most);
      if (layer.starts.size == 0) layer.starts.data[layer.starts.size++] = 0;
      const std::uint32_t points = std::uint32_t(layer.positions.size / 3);
      std::uint32_t* vertex = layer.vertices.data + layer.vertices.size;
      while (body < stop) {
        if (stop - body < 2) return fail("a polygon runs past its chunk");
        // The low ten bits are the vertex count; the upper six hold flags.
        std::size_t count = u2(body) & 0x3FF;
        body += 2;
        for (std::size_t k = 0; k < count; ++k) {
          std::uint32_t index = 0;
          if (!vx(body, stop, index) || index >= points - layer.pointBase)
            return fail("a polygon's vertex is out of range");
          *vertex++ = index + std::uint32_t(layer.pointBase);
        }
        layer.types.data[layer.types.size++] = type;
        layer.starts.data[layer.starts.size++] = std::uint32_t(vertex - layer.vertices.data);
      }
      layer.vertices.size = std::size_t(vertex - layer.vertices.data);
    } else if (chunk == id("PTAG") && length >= 4) {
      const std::uint32_t type = u4(body);
      if (type == id("SURF") || type == id("PART")) {
        Array<std::int32_t>& column = type == id("SURF") ? layer.surface : layer.part;
        // Extends the column with -1 over the polygons read so far. Those the chunk does not
        // mention thus count as untagged, and entries from earlier chunks stay.
        if (column.size < layer.types.size) {
          column.reserve(layer.types.size - column.size);
          std::fill(column.data + column.size, column.data + layer.types.size, -1);
          column.size = layer.types.size;
        }
        for (body += 4; body < stop;) {
          std::uint32_t polygon = 0;
          if (!vx(body, stop, polygon) || stop - body < 2) return fail("a tag runs past its chunk");
          const std::uint16_t tag = u2(body);
          body += 2;
          if (layer.polygonBase + polygon >= column.size || tag >= tags.size())
            return fail("a tag is out of range");
          column.data[layer.polygonBase + polygon] = tag;
        }
      }
    } else if (chunk == id("VMAP") && length >= 6) {
      Map& map = layer.maps.emplace_back();
      map.type = u4(body);
      const std::size_t dimension = u2(body + 4);
      body += 6;
      const void* nul = std::memchr(body, 0, std::size_t(stop - body));
      if (nul == nullptr) return fail("a map name without its NUL");
      const std::size_t n = std::size_t(static_cast<const std::uint8_t*>(nul) - body);
      map.name = std::string_view(reinterpret_cast<const char*>(body), n);
      body += (n + 2) & ~std::size_t(1);
      // An entry takes at least a two-byte index and its floats, so this is never too few: with
      // dimension 2 an entry has 10 bytes or more. With dimension 0 no values are stored.
      const std::size_t most = std::size_t(stop - body) / (2 + 4 * dimension);
      map.points.reserve(most), map.values.reserve(most * dimension);
      while (body < stop) {
        std::uint32_t point = 0;
        if (!vx(body, stop, point) || std::size_t(stop - body) < 4 * dimension)
          return fail("a map entry runs past its chunk");
        map.points.data[map.points.size++] = point + std::uint32_t(layer.pointBase);
        for (std::size_t k = 0; k < dimension; ++k, body += 4)
          map.values.data[map.values.size++] = std::bit_cast<float>(u4(body));
      }
    }
    // Chunks are padded to an even length: after a length of 7 one more byte is skipped. If the
    // pad is missing at the end, `at` lands past `end` and the signed difference ends the loop.
    at = stop + (length & 1);
  }

  // What info reports: counts per layer, per tag and per map.
  for (const Layer& layer : layers) {
    // Slot 0 gathers the untagged -1 entries and slot t + 1 those of tag t, which is why the sum
    // below starts at 1.
    std::vector<std::size_t> surfaces(tags.size() + 1), parts(tags.size() + 1);
    for (std::size_t i = 0; i < layer.surface.size; ++i)
      ++surfaces[std::size_t(layer.surface.data[i] + 1)];
    for (std::size_t i = 0; i < layer.part.size; ++i) ++parts[std::size_t(layer.part.data[i] + 1)];
    std::size_t tagged = 0, entries = 0;
    for (std::size_t t = 1; t <= tags.size(); ++t) tagged += surfaces[t] + parts[t];
    for (const Map& map : layer.maps) entries += map.points.size;
    std::printf("points %zu polygons %zu vertices %zu tagged %zu maps %zu entries %zu\n",
                layer.positions.size / 3, layer.types.size, layer.vertices.size, tagged,
                layer.maps.size(), entries);
  }
  return 0;
}
