// Every dialog file the game ships opens: its root class and every child class
// are registered and the file reads, with the application's screens behind them.
#include "tests/game/screens/FrontScreenKit.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using fronttest::FrontScreens;

namespace {

// The name of the file's first element, past the declaration and comments.
std::string RootElement(const std::filesystem::path& file)
{
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t at = 0;
    while ((at = text.find('<', at)) != std::string::npos) {
        if (text.compare(at, 4, "<!--") == 0) {
            at = text.find("-->", at);
            continue;
        }
        if (text.compare(at, 2, "<?") == 0) {
            ++at;
            continue;
        }
        const size_t end = text.find_first_of(" \t\r\n/>", at + 1);
        return text.substr(at + 1, end - at - 1);
    }
    return "";
}

} // namespace

using BundledDialogs = FrontScreens;

TEST_F(BundledDialogs, EveryBundledDialogFileOpens)
{
    std::vector<std::string> dialogs;
    for (const auto& entry : std::filesystem::directory_iterator("media/dialogs"))
        if (entry.path().extension() == ".xml" && RootElement(entry.path()) == "class")
            dialogs.push_back(entry.path().filename().string());
    std::sort(dialogs.begin(), dialogs.end());
    ASSERT_FALSE(dialogs.empty());
    for (const std::string& file : dialogs) {
        CKEMUIDialog* dialog = nullptr;
        EXPECT_GE(UI().ShowDialog(file.c_str(), nullptr, 0, nullptr, &dialog), 0) << file;
        EXPECT_NE(dialog, nullptr) << file;
        Steps(1);
        UI().DestroyDialogs();
    }
}
