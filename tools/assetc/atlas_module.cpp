// Kind "atlas": the SVG pictures under art/<atlas>/ -> "<atlas>.png" +
// "<atlas>.plist" at the root of the packaged tree. The picture
// art/<atlas>/<frame path>.svg becomes the frame "<frame path>.png", so
// art/gameui/gameui/rect.svg is "gameui/rect.png" of "gameui.plist".
// SVGs are authored in design points and rendered at kPixelsPerPoint.
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>
#include <system_error>
#include <thread>

#include "tools/assetc/atlas_image.h"
#include "tools/assetc/atlas_pack.h"
#include "tools/assetc/atlas_render.h"
#include "tools/assetc/file_io.h"
#include "tools/assetc/module.h"

namespace fs = std::filesystem;

namespace assetc {

namespace {

constexpr float kPixelsPerPoint = 2.0f;
constexpr int kMaxPageSize = 4096;
// Two pixels between neighbours leave one for the extruded edge of each, so the borders never
// overwrite one another. A smaller value would break that.
constexpr int kPadding = 2;
const std::string kArtRoot = "art/";

// "art/gameui/gameui/rect.svg" -> atlas "gameui", frame "gameui/rect.png".
bool splitArtPath(const std::string& source, std::string& atlas, std::string& frame) {
  // Also the test by which buildAtlas tells pictures from folders: a path without the ".svg"
  // extension is refused.
  if (source.rfind(kArtRoot, 0) != 0 || extensionOf(source) != ".svg") return false;
  const std::string rest = source.substr(kArtRoot.size());
  const size_t slash = rest.find('/');
  // A folder and something after it are both required, so "art/rect.svg" belongs to no atlas.
  if (slash == std::string::npos || slash == 0 || slash + 1 >= rest.size()) return false;
  atlas = rest.substr(0, slash);
  const std::string path = rest.substr(slash + 1);
  // The 4 is the length of ".svg". Subfolders below the atlas folder stay part of the frame name.
  frame = path.substr(0, path.size() - 4) + ".png";
  return true;
}

std::string parentOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  // A path without a slash gives an empty string, which also ends the upward walk in planAtlases.
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

void planAtlases(const BuildContext&, const std::vector<std::string>& sources, std::vector<Job>& jobs) {
  // The map is ordered, so jobs come out by atlas name, independent of the order in which atlases
  // first appear in the sources.
  std::map<std::string, std::vector<std::string>> svgsOf;
  for (const std::string& source : sources) {
    std::string atlas, frame;
    if (splitArtPath(source, atlas, frame)) svgsOf[atlas].push_back(source);
  }
  for (const auto& [atlas, svgs] : svgsOf) {
    Job job;
    job.inputs = svgs;
    // The folders too: a picture removed or added changes their time.
    std::set<std::string> folders;
    for (const std::string& svg : svgs) {
      // Walks up from the picture and stops before the art root. "art/gameui/gameui/rect.svg" adds
      // "art/gameui/gameui" and "art/gameui"; "art" is shorter than "art/" and ends the loop. The
      // set merges folders shared by several pictures.
      for (std::string dir = parentOf(svg); dir.size() > kArtRoot.size(); dir = parentOf(dir)) folders.insert(dir);
    }
    job.inputs.insert(job.inputs.end(), folders.begin(), folders.end());
    // buildAtlas relies on this order: picture first, plist second.
    job.outputs = {atlas + ".png", atlas + ".plist"};
    jobs.push_back(std::move(job));
  }
}

// A scratch folder removed when the build of one atlas ends.
struct ScratchDir {
  fs::path path;
  explicit ScratchDir(const std::string& atlas) {
    std::error_code ec;
    // The process id and atlas name keep builds running side by side out of each other's folder.
    path = fs::temp_directory_path(ec) / ("assetc-atlas-" + std::to_string(getpid()) + "-" + atlas);
    // Clears leftovers under the same name. The error_code forms report failure without throwing;
    // the codes are ignored, and a folder that could not be made shows up later as a failed
    // render.
    fs::remove_all(path, ec);
    fs::create_directories(path, ec);
  }
  // As a destructor it runs on each return from buildAtlas, including the error ones.
  ~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

int buildAtlas(const BuildContext& ctx, const Job& job) {
  // Cuts ".png" off the first output to get the atlas name back, since the job carries only paths.
  const std::string atlas = job.outputs[0].substr(0, job.outputs[0].size() - 4);
  ScratchDir scratch(atlas);

  std::vector<SvgRender> renders;
  std::vector<std::string> frameNames;
  for (const std::string& input : job.inputs) {
    std::string atlasName, frame;
    if (!splitArtPath(input, atlasName, frame)) continue;  // a folder
    SvgRender render;
    render.svgPath = ctx.sourcePath(input);
    // Numbered files avoid clashes and subfolders: "a/rect.svg" and "b/rect.svg" become, say,
    // 0.png and 1.png. The number is the index in `renders`, and frameNames grows in step with it.
    render.pngPath = (scratch.path / (std::to_string(renders.size()) + ".png")).string();
    render.zoom = kPixelsPerPoint;
    renders.push_back(render);
    frameNames.push_back(frame);
  }
  const unsigned cores = std::thread::hardware_concurrency();
  // hardware_concurrency may return 0 when the count is unknown; 4 is used then.
  if (!renderSvgs(renders, cores > 0 ? static_cast<int>(cores) : 4)) {
    // Reports each picture that carries an error, so one run shows them all.
    for (const SvgRender& r : renders) {
      if (!r.error.empty()) ctx.diag->error(r.svgPath, 0, 0, r.error);
    }
    return -1;
  }

  std::vector<AtlasFrame> frames(renders.size());
  for (size_t i = 0; i < renders.size(); ++i) {
    frames[i].name = frameNames[i];
    // Indices still match the render list here, so a bad picture is reported against its own SVG.
    if (!loadPng(renders[i].pngPath, frames[i].picture) || frames[i].picture.width <= 0) {
      ctx.diag->error(renders[i].svgPath, 0, 0, "rsvg-convert gave no readable picture");
      return -1;
    }
  }
  AtlasLayout layout;
  if (!packAtlas(frames, kMaxPageSize, kPadding, layout)) {
    ctx.diag->error(ctx.sourcePath(kArtRoot + atlas), 0, 0,
                    "the pictures do not fit on one " + std::to_string(kMaxPageSize) + " x " +
                        std::to_string(kMaxPageSize) + " page; split the folder into two atlases");
    return -1;
  }
  const std::vector<uint8_t> png = encodePng(composeAtlas(frames, layout));
  if (png.empty()) {
    ctx.diag->error(ctx.outputPath(job.outputs[0]), 0, 0, "cannot encode the atlas picture");
    return -1;
  }
  const std::string plist = atlasPlist(frames, layout, atlas + ".png", kPixelsPerPoint);
  // The plist is written only after the picture succeeded; its result then becomes the result of
  // the build.
  if (writeOutput(ctx, job.outputs[0], png) != 0) return -1;
  return writeOutput(ctx, job.outputs[1], std::vector<uint8_t>(plist.begin(), plist.end()));
}

}  // namespace

// A const at namespace scope is private to its source file by default. This declaration gives it
// external linkage, so other files can refer to it.
extern const Module atlasModule;
const Module atlasModule = {"atlas", "art/<atlas>/<frame>.svg -> <atlas>.png + <atlas>.plist (frames \"<frame>.png\")",
                            planAtlases, buildAtlas, nullptr, nullptr};

}  // namespace assetc
