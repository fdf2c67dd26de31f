#include "engine/scene/node_loader.h"

#include "engine/control_button.h"
#include "engine/file_utils.h"
#include "engine/label_bmfont.h"
#include "engine/label_ttf.h"
#include "engine/layer.h"
#include "engine/layer_color.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "engine/scene/scene_layout.h"

namespace engine {

namespace {

// Fonts of scene files are packaged assets; anything else is left to the
// fallback fonts (the reader logs it).
std::string fontOf(const SceneDocument& doc, const SceneNodeRecord& r) {
  const std::string& font = doc.string(r.font);
  return FileUtils::isSafeRelativeName(font) ? font : std::string();
}

class PlainNodeLoader : public NodeLoader {
 public:
  Node* createNode(const SceneDocument&, const SceneNodeRecord&) override { return Node::create(); }
};

class LayerLoader : public NodeLoader {
 public:
  Node* createNode(const SceneDocument&, const SceneNodeRecord&) override { return Layer::create(); }
};

class ColorLayerLoader : public NodeLoader {
 public:
  Node* createNode(const SceneDocument&, const SceneNodeRecord& r) override {
    return LayerColor::create(Color4B(r.color.r, r.color.g, r.color.b, r.opacity), 0, 0);
  }
};

class SpriteLoader : public NodeLoader {
 public:
  Node* createNode(const SceneDocument&, const SceneNodeRecord&) override { return Sprite::create(); }
};

// Empty text: the reader sets the text last, so the label lays out once.
class BMFontLabelLoader : public NodeLoader {
 public:
  Node* createNode(const SceneDocument& doc, const SceneNodeRecord& r) override {
    const std::string font = fontOf(doc, r);
    if (!font.empty()) {
      if (LabelBMFont* label = LabelBMFont::create("", font, r.wrapWidth, sceneHAlignment(r.hAlign))) return label;
    }
    // A missing font leaves a label that shows nothing rather than no screen;
    // the reader logs it.
    return createAutoreleased<LabelBMFont>([](LabelBMFont* l) { return l->init(); });
  }
};

class TTFLabelLoader : public NodeLoader {
 public:
  Node* createNode(const SceneDocument& doc, const SceneNodeRecord& r) override {
    return LabelTTF::create("", fontOf(doc, r), r.fontSize, Size(), sceneHAlignment(r.hAlign), sceneVAlignment(r.vAlign));
  }
};

class ButtonLoader : public NodeLoader {
 public:
  Node* createNode(const SceneDocument&, const SceneNodeRecord&) override { return ControlButton::create(); }
};

}  // namespace

std::shared_ptr<NodeLoader> defaultNodeLoader(SceneNodeKind kind) {
  static const std::shared_ptr<NodeLoader> kLoaders[kSceneNodeKindCount] = {
      std::make_shared<PlainNodeLoader>(), std::make_shared<LayerLoader>(),
      std::make_shared<ColorLayerLoader>(), std::make_shared<SpriteLoader>(),
      std::make_shared<BMFontLabelLoader>(), std::make_shared<TTFLabelLoader>(),
      std::make_shared<ButtonLoader>(), nullptr};
  unsigned i = static_cast<unsigned>(kind);
  return i < kSceneNodeKindCount ? kLoaders[i] : nullptr;
}

}  // namespace engine
