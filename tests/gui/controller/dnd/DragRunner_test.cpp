#include "DragRunner.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/treectrl.h>

#include <memory>

#include "ScratchFolder.h"
#include "TestFrame.h"

namespace {

// The platform's drag starts only while a mouse button is held; without
// one the default runner must return at once, its data object and drop
// source released (the sanitizer build finds any leak).
TEST(DragRunner, WithoutAPressedButtonReturnsAtOnce)
{
    ScratchFolder folder;
    auto* tree = new wxTreeCtrl(TestFrame::Get(), wxID_ANY);
    std::unique_ptr<DragRunner> runner = std::make_unique<DragRunner>();
    runner->Run(*tree, folder.Path("Loop.wav"));
    tree->Destroy();
}

}  // namespace
