#include "game/FShapeTable.h"

#include "game/FFormHolderBase.h"

#include <array>
#include <memory>
#include <string>

namespace {

using Table = std::array<std::unique_ptr<FFormHolderBase>, FShapeTable::count>;

// Built on first use, so a static initialiser elsewhere that reaches the table
// early still finds it filled.
Table& Shapes()
{
    static Table table = [] {
        Table t;
        t[0] = std::make_unique<FRectHolder>();
        // After the rectangle the figures run 0, 9, 8, ..., 1.
        for (int32_t i = 1; i < FShapeTable::count; ++i) {
            int32_t figure = (i == 1) ? 0 : FShapeTable::count - i;
            std::string file = "level" + std::to_string(figure) + ".bse";
            std::string name = "Figure " + std::to_string(figure);
            t[i] = std::make_unique<FPlaneFileHolder>(file.c_str(), name.c_str());
        }
        return t;
    }();
    return table;
}

// Fills the table before the entry point runs.
[[maybe_unused]] const bool shapesBuilt = (Shapes(), true);

} // namespace

FFormHolderBase* FShapeTable::Get(int32_t index)
{
    if (index < 0 || index >= count)
        return nullptr;
    return Shapes()[index].get();
}
