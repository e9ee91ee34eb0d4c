#pragma once
// Layout on demand: what the frame's layout step does for a tree, done now, so that code which
// has just changed a text can read the size its rectangle takes.
//
//   label->setText(line);
//   LayoutRebuilder::ForceRebuildLayoutImmediate(*row);
//   float height = row->rect().height;
namespace engine {

class RectTransform;

class LayoutRebuilder {
  public:
    // Fits every live size fitter at or below root.
    static void ForceRebuildLayoutImmediate(RectTransform& root);
};

}  // namespace engine
