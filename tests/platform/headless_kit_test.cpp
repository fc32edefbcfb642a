// The headless kit's temporary folder: made fresh, removed with everything in it.
#include "platform/headless/headless_kit.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files.h"

namespace vm {
namespace {

namespace fs = std::filesystem;

// The two folders share a prefix and exist at the same time, so whatever follows "vm-kit-" in the
// name has to keep them apart.
TEST(temp_folder, each_is_a_new_folder_removed_with_its_contents) {
  std::string kept;
  {
    const temp_folder a{"vm-kit"};
    const temp_folder b{"vm-kit"};
    ASSERT_TRUE(a.made());
    ASSERT_TRUE(b.made());
    EXPECT_NE(a.path(), b.path());
    EXPECT_TRUE(fs::is_directory(a.path()));
    EXPECT_TRUE(fs::is_empty(a.path()));
    EXPECT_EQ(fs::path(a.path()).filename().string().rfind("vm-kit-", 0), 0u);
    ASSERT_TRUE(make_dirs(a.file("Screens/deep")));
    ASSERT_TRUE(atomic_write(a.file("Screens/deep/shot.png"), "png"));
    ASSERT_TRUE(atomic_write(a.file("scope.ini"), "[Saved]"));
    // The path is copied out because a is destroyed at the closing brace. The nested folder and
    // both files must go with it.
    kept = a.path();
  }
  EXPECT_FALSE(fs::exists(kept));
}

}  // namespace
}  // namespace vm
