/*
 * Turns a decoded scene document into a tree of nodes. The read methods meet in buildFile, which
 * loads the atlases, lets buildNode make record 0 and recurse through its children, and then binds
 * timelines and callbacks to the finished nodes. A record of kind File leads back into buildFile
 * for the nested document. A Build carries what one file needs meanwhile: its document, its root
 * and the node of each record. Names that cannot be resolved are logged and the build goes on, but
 * a loader that makes no node ends the build of its file.
 */
#include "engine/scene/scene_reader.h"

#include <algorithm>

#include "engine/control_button.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/label_bmfont.h"
#include "engine/label_ttf.h"
#include "engine/layer_color.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "engine/scene/scene_frames.h"

namespace engine {

namespace {

// Scene files name packaged assets only: never an absolute path or "..".
bool packagedName(const SceneDocument& doc, const std::string& fileName, const std::string& name, const char* what) {
  if (FileUtils::isSafeRelativeName(name)) return true;
  logSceneFault(doc, fileName, std::string(what) + " \"" + name + "\" is not a packaged asset name; ignored");
  return false;
}

BlendFunc blendOf(SceneBlend blend) {
  switch (blend) {
    case SceneBlend::Additive: return BlendFunc::additive();
    case SceneBlend::Premultiplied: return BlendFunc::alphaPremultiplied();
    case SceneBlend::Normal: break;
  }
  // Normal blending ends here, and so does a value outside the enumeration.
  return BlendFunc::alphaNonPremultiplied();
}

SceneCustomValue customValueOf(const SceneDocument& doc, const SceneCustomProperty& c) {
  SceneCustomValue v;
  switch (c.type) {
    case SceneCustomType::Int: v.type = SceneCustomValue::Type::Int; v.intValue = c.intValue; break;
    case SceneCustomType::Float: v.type = SceneCustomValue::Type::Float; v.floatValue = c.floatValue; break;
    // A bool travels in the integer field of the record; any value but 0 is true.
    case SceneCustomType::Bool: v.type = SceneCustomValue::Type::Bool; v.boolValue = c.intValue != 0; break;
    case SceneCustomType::String: v.type = SceneCustomValue::Type::String; v.stringValue = doc.string(c.stringValue); break;
  }
  return v;
}

}  // namespace

// One file being built: its document and the node made for each record.
struct SceneReader::Build {
  std::shared_ptr<const SceneDocument> doc;
  std::string name;
  // 0 for the file the caller asked for, and one more for each level of nesting.
  int depth = 0;
  // The chain of files from the outermost down to this one, shared by all levels; buildFile's
  // caller owns it.
  std::vector<std::string>* openFiles = nullptr;
  Node* root = nullptr;
  // Indexed by record number, and null until that record's node is made. buildFile reads it to
  // bind the animated nodes.
  std::vector<Node*> instances;
};

SceneReader::SceneReader(std::shared_ptr<NodeLoaderLibrary> library)
    : library_(library ? std::move(library) : NodeLoaderLibrary::shared()) {}

Size SceneReader::defaultContainerSize(const SceneDocument& document) const {
  if (hasContainerSize_) return containerSize_;
  if (Director* director = Director::existing()) {
    Size win = director->winSize();
    // A window without a size would turn percentages into 0, so the design size is used instead.
    if (win.width > 0 && win.height > 0) return win;
  }
  return {document.designWidth, document.designHeight};
}

Node* SceneReader::readNodeGraphFromFile(const std::string& fileName) {
  // Cleared before the early return, so a failed read does not leave the manager of an earlier
  // root behind.
  lastManager_ = nullptr;
  std::shared_ptr<const SceneDocument> document = SceneDocumentCache::instance().document(fileName);
  if (!document) return nullptr;
  return readNodeGraphFromDocument(document, fileName);
}

Node* SceneReader::readNodeGraphFromData(const uint8_t* bytes, size_t size, const std::string& name) {
  lastManager_ = nullptr;
  std::shared_ptr<const SceneDocument> document = decodeSceneFile(bytes, size, name);
  if (!document) return nullptr;
  return readNodeGraphFromDocument(document, name);
}

Node* SceneReader::readNodeGraphFromDocument(std::shared_ptr<const SceneDocument> document, const std::string& name) {
  lastManager_ = nullptr;
  if (!document || document->nodes.empty()) return nullptr;
  // Slots and bases come from finishSceneDocument; without them timelines
  // would index nothing.
  if (!document->finished) {
    log(">> Fail! scene file %s: the document was not finished (finishSceneDocument)", name.c_str());
    return nullptr;
  }
  // The outer file is in the chain from the start, so a nested record that names it again is
  // caught.
  std::vector<std::string> openFiles{name};
  const Size container = defaultContainerSize(*document);
  Node* root = buildFile(document, name, 0, openFiles, container);
  if (root) lastManager_ = AnimationManager::of(root);
  return root;
}

// Atlases come before the nodes because frame names are looked up while the nodes get their
// properties. The container is the box for the root's percentages: for a nested file it is the
// content size of the node that will hold it.
Node* SceneReader::buildFile(std::shared_ptr<const SceneDocument> document, const std::string& name, int depth,
                             std::vector<std::string>& openFiles, const Size& containerSize) {
  const SceneDocument& doc = *document;
  for (uint32_t atlas : doc.atlases) {
    const std::string& plist = doc.string(atlas);
    if (!packagedName(doc, name, plist, "atlas")) continue;
    // An atlas that failed for an earlier instance is not looked for again.
    const std::string fault = "atlas \"" + plist + "\" cannot be loaded";
    // The fault text is also the lookup key, so the check and the log call below must use the same
    // string.
    if (doc.reportedFaults.count(fault)) continue;
    if (!SpriteFrameCache::instance().addSpriteFramesWithFile(plist)) logSceneFault(doc, name, fault);
  }

  Build build;
  build.doc = document;
  build.name = name;
  build.depth = depth;
  build.openFiles = &openFiles;
  build.instances.assign(doc.nodes.size(), nullptr);
  Node* root = buildNode(build, 0, containerSize);
  if (!root) return nullptr;

  AnimationManager* manager = AnimationManager::create(document, name, root, containerSize);
  // A slot is a position in animatedNodes, whose entries are record numbers: if entry 0 is 7, slot
  // 0 gets the node made for record 7. This works only once the whole tree is built.
  for (uint32_t slot = 0; slot < doc.animatedNodes.size(); ++slot) {
    manager->bindNode(slot, build.instances[doc.animatedNodes[slot]]);
  }
  for (uint32_t i = 0; i < doc.callbacks.size(); ++i) {
    const SceneCallback& c = doc.callbacks[i];
    // With callFunc true the selector kind is not looked at, so Control only fills the parameter.
    // An unresolved callback is bound to an empty handler.
    manager->bindCallback(i, resolve(build, c.target, SceneSelectorKind::Control, true, doc.string(c.name), "callback"));
  }
  root->setUserObject(manager);

  NodeLoaderListener* own = dynamic_cast<NodeLoaderListener*>(root);
  NodeLoader* loader = doc.nodes[0].className != kNoString ? library_->loaderFor(doc.string(doc.nodes[0].className)) : nullptr;
  if (!loader) loader = defaultNodeLoader(doc.nodes[0].kind).get();
  // Record 0 is told here and not in buildNode, so that its animation manager is already attached
  // when it hears of it.
  if (own) own->onNodeLoaded(root, loader);
  // The reader's listener hears of the outermost root only, and not a second time when it is that
  // root itself.
  if (depth == 0 && listener_ && listener_ != own) listener_->onNodeLoaded(root, loader);

  // Started last, when slots and callbacks are bound and the listeners have been told.
  if (doc.autoPlay != kNoTimeline) manager->runAnimations(doc.autoPlay);
  return root;
}

// Makes the node of one record, sets it up and then builds its children. Null means a loader made
// nothing, here or further down, and the caller must give up its own node too.
Node* SceneReader::buildNode(Build& build, uint32_t index, const Size& parentSize) {
  const SceneDocument& doc = *build.doc;
  const SceneNodeRecord& record = doc.nodes[index];
  Node* node = nullptr;
  NodeLoader* loader = nullptr;

  if (record.kind == SceneNodeKind::File) {
    const std::string& nested = doc.string(record.file);
    std::shared_ptr<const SceneDocument> nestedDoc;
    // The chain holds only the files open at this moment, because each name is removed once its
    // file is built. One file may therefore appear twice side by side, but not inside itself.
    if (std::find(build.openFiles->begin(), build.openFiles->end(), nested) != build.openFiles->end()) {
      logSceneFault(*build.doc, build.name, "nested file \"" + nested + "\" includes itself; left empty");
    } else if (!packagedName(doc, build.name, nested, "nested file")) {
    } else if (build.depth + 1 >= kSceneMaxNesting) {
      // The outer file has depth 0, so a limit of 3 would allow depths 0, 1 and 2 and leave a file
      // at depth 3 empty.
      logSceneFault(*build.doc, build.name, "nested files deeper than " + std::to_string(kSceneMaxNesting) + "; \"" + nested + "\" left empty");
    } else {
      nestedDoc = SceneDocumentCache::instance().document(nested);
    }
    if (nestedDoc) {
      build.openFiles->push_back(nested);
      // The nested root comes back complete, with its listeners told and its auto-play timeline
      // started. The properties of the outer record are then applied on top of it below.
      node = buildFile(nestedDoc, nested, build.depth + 1, *build.openFiles, parentSize);
      build.openFiles->pop_back();
    }
    // A nested file that cannot be built leaves an empty node in its place,
    // so the screen around it still works.
    if (!node) node = Node::create();
  } else {
    if (record.className != kNoString) {
      const std::string& className = doc.string(record.className);
      loader = library_->loaderFor(className);
      if (!loader) logSceneFault(*build.doc, build.name, "no loader for class \"" + className + "\"; made a plain " + sceneKindName(record.kind));
    }
    if (!loader) loader = defaultNodeLoader(record.kind).get();
    node = loader ? loader->createNode(doc, record) : nullptr;
    if (!node) {
      // The null passes up through the parents and drops this whole file. If the file is itself
      // nested, the outer one puts an empty node in its place.
      log(">> Fail! scene file %s: the loader of node %u made nothing", build.name.c_str(), index);
      return nullptr;
    }
  }
  // The root must be known before the steps below, since its own selector and member may be bound
  // to it.
  if (index == 0) build.root = node;
  build.instances[index] = node;

  applyProperties(build, node, record, parentSize);
  if (record.has(SceneProperty::Selector)) applyButton(build, node, record);
  if (record.has(SceneProperty::Member)) assignMember(build, node, record);
  if (record.customCount > 0) assignCustomProperties(build, node, record);

  // Read after the properties, which may change the size. The children's percentages refer to it:
  // in a node 400 wide, a child at 50 percent is 200 wide.
  const Size ownSize = node->contentSize();
  for (uint32_t i = 0; i < record.childCount; ++i) {
    Node* child = buildNode(build, doc.child(record, i), ownSize);
    if (!child) return nullptr;
    node->addChild(child);
  }

  // A listening node is told once its children are added, but before it joins its own parent and
  // before the file's callbacks are bound. Record 0 and the roots of nested files are left out
  // because buildFile has the task of telling them.
  if (index != 0 && record.kind != SceneNodeKind::File) {
    if (NodeLoaderListener* listener = dynamic_cast<NodeLoaderListener*>(node)) listener->onNodeLoaded(node, loader);
  }
  return node;
}

// Only what the file sets: everything else keeps the class's own default
// (and a nested file's root its own values).
void SceneReader::applyProperties(Build& build, Node* node, const SceneNodeRecord& r, const Size& parentSize) {
  const SceneDocument& doc = *build.doc;
  // The class of the node decides which settings apply, not the kind in the record, so a custom
  // class gets those of the engine classes it derives from. The sprite steps below leave out text
  // labels, whose texture comes from their text.
  Sprite* sprite = dynamic_cast<Sprite*>(node);
  ControlButton* button = dynamic_cast<ControlButton*>(node);
  LabelTTF* ttf = dynamic_cast<LabelTTF*>(node);
  LabelBMFont* bmfont = dynamic_cast<LabelBMFont*>(node);

  // Checked once for all the uses below. A refused font name is logged and then treated as if the
  // file had set no font.
  const bool hasFont = r.has(SceneProperty::Font) && packagedName(doc, build.name, doc.string(r.font), "font");

  if (r.has(SceneProperty::Tag)) node->setTag(r.tag);
  if (r.has(SceneProperty::Name)) node->setName(doc.string(r.name));

  // Pictures first: they give the content size that the rest may override.
  if (r.has(SceneProperty::Frame)) {
    std::string fault;
    if (button) {
      if (!button->setNormalFrame(doc.string(r.frame))) logSceneFault(doc, build.name, "no frame or image \"" + doc.string(r.frame) + "\"");
    } else if (sprite && !ttf && !setSceneSpriteFrame(sprite, doc.string(r.frame), fault)) {
      logSceneFault(doc, build.name, fault);
    }
  }
  if (button) {
    if (r.has(SceneProperty::HighlightedFrame)) button->setHighlightedFrame(doc.string(r.highlightedFrame));
    if (r.has(SceneProperty::DisabledFrame)) button->setDisabledFrame(doc.string(r.disabledFrame));
    if (hasFont) button->setTitleFont(doc.string(r.font), r.fontSize);
    if (r.has(SceneProperty::FontColor)) button->setTitleColor({r.fontColor.r, r.fontColor.g, r.fontColor.b});
    if (r.has(SceneProperty::Text)) button->setTitle(doc.string(r.text));
    if (r.has(SceneProperty::Enabled)) button->setEnabled(r.enabled);
  }
  if (sprite && !ttf) {
    if (r.has(SceneProperty::Flip)) {
      // Bit 0 flips horizontally and bit 1 vertically: 3 flips both ways, 2 only vertically, and 0
      // clears both.
      sprite->setFlipX((r.flip & 1) != 0);
      sprite->setFlipY((r.flip & 2) != 0);
    }
    if (r.has(SceneProperty::Blend)) sprite->setBlendFunc(blendOf(r.blend));
  }
  if (LayerColor* layer = dynamic_cast<LayerColor*>(node)) {
    if (r.has(SceneProperty::Blend)) layer->setBlendFunc(blendOf(r.blend));
  }
  if (ttf) {
    // The text last: every other setter on an empty label is cheap.
    if (hasFont) ttf->setFontName(doc.string(r.font));
    if (r.has(SceneProperty::FontSize)) ttf->setFontSize(r.fontSize);
    if (r.has(SceneProperty::Dimensions)) ttf->setDimensions(resolveSceneSize(r.dimensions, parentSize));
    if (r.has(SceneProperty::HAlign)) ttf->setHorizontalAlignment(sceneHAlignment(r.hAlign));
    if (r.has(SceneProperty::VAlign)) ttf->setVerticalAlignment(sceneVAlignment(r.vAlign));
    if (r.has(SceneProperty::FontColor)) ttf->setFontColor({r.fontColor.r, r.fontColor.g, r.fontColor.b});
    if (r.has(SceneProperty::Text)) ttf->setString(doc.string(r.text));
  }
  if (bmfont) {
    // No font is set at this point; a label that came from its loader without a configuration is
    // only reported.
    if (hasFont && !bmfont->configuration()) {
      logSceneFault(*build.doc, build.name, "bitmap font \"" + doc.string(r.font) + "\" cannot be loaded; its label stays empty");
    }
    if (r.has(SceneProperty::WrapWidth) && bmfont->width() != r.wrapWidth) bmfont->setWidth(r.wrapWidth);
    if (r.has(SceneProperty::HAlign)) bmfont->setAlignment(sceneHAlignment(r.hAlign));
    if (r.has(SceneProperty::Text)) bmfont->setString(doc.string(r.text));
  }

  if (r.has(SceneProperty::Size)) node->setContentSize(resolveSceneSize(r.size, parentSize));
  if (r.has(SceneProperty::Anchor)) node->setAnchorPoint({r.anchor.x, r.anchor.y});
  if (r.has(SceneProperty::Position)) node->setPosition(resolveScenePosition(r.position, parentSize));
  if (r.has(SceneProperty::Scale)) node->setScale(r.scale.x, r.scale.y);
  if (r.has(SceneProperty::Rotation)) node->setRotation(r.rotation);
  if (r.has(SceneProperty::Opacity)) node->setOpacity(r.opacity);
  if (r.has(SceneProperty::Color)) node->setColor({r.color.r, r.color.g, r.color.b});
  if (r.has(SceneProperty::Visible)) node->setVisible(r.visible);
  if (r.has(SceneProperty::ZOrder)) node->setLocalZOrder(r.zOrder);
}

void SceneReader::applyButton(Build& build, Node* node, const SceneNodeRecord& r) {
  const std::string& name = build.doc->string(r.selector.name);
  const bool menu = r.selector.kind == SceneSelectorKind::MenuItem;
  SceneHandler handler = resolve(build, r.selector.target, r.selector.kind, false, name,
                                 menu ? "menu-item selector" : "control selector");
  // The name is resolved before the class is checked, so an unresolved one is logged for other
  // nodes too; their handler is dropped. For a button, an unresolved name sets an empty handler.
  if (ControlButton* button = dynamic_cast<ControlButton*>(node)) button->setHandler(std::move(handler));
}

// Serves both button selectors and timeline callbacks. callFunc picks the call-function question,
// and only when it is false does kind choose between menu item and control.
SceneHandler SceneReader::resolve(Build& build, SceneTarget target, SceneSelectorKind kind, bool callFunc,
                                  const std::string& name, const char* what) {
  // The root is that of the file being built, so a name in a nested file does not reach the outer
  // root. The owner is the same at every depth.
  Ref* object = target == SceneTarget::Root ? static_cast<Ref*>(build.root) : owner_;
  if (!object) {
    logSceneFault(*build.doc, build.name, std::string(what) + " \"" + name + "\" is bound to the owner, but none was given");
    return nullptr;
  }
  auto ask = [&](SelectorResolver* resolver) -> SceneHandler {
    if (callFunc) return resolver->resolveCallFuncSelector(object, name);
    if (kind == SceneSelectorKind::MenuItem) return resolver->resolveMenuItemSelector(object, name);
    return resolver->resolveControlSelector(object, name);
  };
  SelectorResolver* own = dynamic_cast<SelectorResolver*>(object);
  SceneHandler handler;
  if (own) handler = ask(own);
  // Asked only when the target gave nothing, and skipped when the reader's resolver is the target
  // itself, which has already answered.
  if (!handler && resolver_ && resolver_ != own) handler = ask(resolver_);
  if (!handler) {
    std::string bound = target == SceneTarget::Owner ? "the owner"
                        : build.depth > 0          ? "the root of this nested file (not the outer root)"
                                                   : "the root";
    logSceneFault(*build.doc, build.name, std::string(what) + " \"" + name + "\" bound to " + bound + " is not resolved");
  }
  return handler;
}

// Runs before the children listed in the record are built, so the assigner gets a node with its
// properties set but without those children.
void SceneReader::assignMember(Build& build, Node* node, const SceneNodeRecord& r) {
  const std::string& name = build.doc->string(r.member.name);
  Ref* object = r.member.target == SceneTarget::Root ? static_cast<Ref*>(build.root) : owner_;
  if (!object) {
    logSceneFault(*build.doc, build.name, "member variable \"" + name + "\" is bound to the owner, but none was given");
    return;
  }
  MemberVariableAssigner* own = dynamic_cast<MemberVariableAssigner*>(object);
  bool taken = own && own->assignMemberVariable(object, name, node);
  // A target that returns false passes the member on to the reader's assigner, which still
  // receives the original target.
  if (!taken && assigner_ && assigner_ != own) taken = assigner_->assignMemberVariable(object, name, node);
  if (!taken) logSceneFault(*build.doc, build.name, "member variable \"" + name + "\" is not assigned");
}

// Custom properties belong to the node that carries them.
void SceneReader::assignCustomProperties(Build& build, Node* node, const SceneNodeRecord& r) {
  const SceneDocument& doc = *build.doc;
  MemberVariableAssigner* own = dynamic_cast<MemberVariableAssigner*>(node);
  for (uint32_t i = 0; i < r.customCount; ++i) {
    // A node's custom properties lie side by side in the document: firstCustom 5 with customCount
    // 2 means entries 5 and 6.
    const SceneCustomProperty& c = doc.customProperties[r.firstCustom + i];
    const std::string& name = doc.string(c.name);
    const SceneCustomValue value = customValueOf(doc, c);
    // Each property is offered separately, so a node can take some itself and leave the rest to
    // the reader's assigner.
    bool taken = own && own->assignCustomProperty(node, name, value);
    if (!taken && assigner_ && assigner_ != own) taken = assigner_->assignCustomProperty(node, name, value);
    if (!taken) logSceneFault(*build.doc, build.name, "custom property \"" + name + "\" is not assigned");
  }
}

}  // namespace engine
