// Says whether a PNG is a real rendered picture: enough distinct colours, no colour covering most of
// it, and edges (neighbouring pixels that differ clearly). With --differs OTHER.png it also says
// whether the two pictures differ clearly (a scripted input changed the view). Exit 0 when all
// holds, 1 when not, 2 on errors.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>

namespace {

// Mean absolute difference per channel of two pictures of one size, or -1.
double MeanDifference(const char* a, const char* b) {
  int w1 = 0, h1 = 0, w2 = 0, h2 = 0, n = 0;
  unsigned char* p = stbi_load(a, &w1, &h1, &n, 3);
  unsigned char* q = stbi_load(b, &w2, &h2, &n, 3);
  double result = -1.0;
  if (p && q && w1 == w2 && h1 == h2) {
    long long sum = 0;
    const long long count = static_cast<long long>(w1) * h1 * 3;
    for (long long i = 0; i < count; ++i) sum += std::abs(static_cast<int>(p[i]) - static_cast<int>(q[i]));
    result = static_cast<double>(sum) / static_cast<double>(count);
  }
  if (p) stbi_image_free(p);
  if (q) stbi_image_free(q);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--differs")) {
    std::fprintf(stderr, "usage: zombies-shotcheck FILE.png [--differs OTHER.png]\n");
    return 2;
  }
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(argv[1], &w, &h, &n, 3);
  if (!px) {
    std::fprintf(stderr, "cannot read %s: %s\n", argv[1], stbi_failure_reason());
    return 2;
  }
  std::unordered_map<int, long> bins;
  long edges = 0;
  auto at = [&](int x, int y) { return px + (static_cast<long>(y) * w + x) * 3; };
  auto luma = [](const unsigned char* p) { return (p[0] * 299 + p[1] * 587 + p[2] * 114) / 1000; };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = at(x, y);
      ++bins[(p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3)];
      if (x + 1 < w && y + 1 < h) {
        int l = luma(p);
        if (std::abs(l - luma(at(x + 1, y))) > 24 || std::abs(l - luma(at(x, y + 1))) > 24) ++edges;
      }
    }
  stbi_image_free(px);
  long total = static_cast<long>(w) * h, top = 0;
  for (const auto& [bin, count] : bins) top = std::max(top, count);
  double topShare = static_cast<double>(top) / static_cast<double>(total);
  double edgeShare = static_cast<double>(edges) / static_cast<double>(total);
  std::printf("%dx%d, %zu colours, commonest covers %.1f%%, edges %.2f%%\n", w, h, bins.size(), topShare * 100.0,
              edgeShare * 100.0);
  bool ok = w >= 16 && h >= 16 && bins.size() >= 64 && topShare < 0.5 && edgeShare > 0.005 && edgeShare < 0.6;
  if (!ok) std::printf("not a real picture\n");
  if (argc == 4) {
    double d = MeanDifference(argv[1], argv[3]);
    std::printf("mean difference from %s: %.1f\n", argv[3], d);
    if (d < 8.0) {
      std::printf("the pictures are (nearly) the same\n");
      ok = false;
    }
  }
  return ok ? 0 : 1;
}
