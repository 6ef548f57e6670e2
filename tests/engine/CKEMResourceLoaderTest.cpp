// The preload queue: one item per call, progress as items loaded over items
// queued, and ownership of every item, loaded or not.
#include "engine/CKEMResourceLoader.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records its loads and its deletion in the test's journal.
struct Journal {
    // Ids are appended in call order, so a test can compare whole sequences: the order of Load
    // calls and the order of destructor runs.
    std::vector<int> loaded;
    std::vector<int> deleted;
};

// Holds a reference to the Journal, so the journal must outlive every item and every loader that
// can delete one.
class CountingItem : public CKEMResource {
public:
    CountingItem(Journal& journal, int id) : journal(journal), id(id) {}
    ~CountingItem() override { journal.deleted.push_back(id); }
    void Load() override { journal.loaded.push_back(id); }

private:
    Journal& journal;
    int id;
};

TEST(CKEMResourceLoaderTest, FourItemsLoadOnePerCallInOrder)
{
    Journal journal;
    CKEMResourceLoader loader;
    for (int id = 0; id < 4; ++id)
        loader.Add(new CountingItem(journal, id));
    // After k calls the progress is k over 4 queued items: two calls give 2 / 4 = 0.5, four give
    // 1.0.
    const float expected[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    for (int calls = 0; calls <= 4; ++calls) {
        EXPECT_FLOAT_EQ(loader.GetProgress(), expected[calls]) << calls << " calls";
        EXPECT_EQ(loader.IsDone(), calls == 4);
        EXPECT_EQ(journal.loaded.size(), size_t(calls));
        // On the last pass (calls == 4) this is the fifth call, made after the checks, when the
        // queue is already done.
        loader.LoadNext();
    }
    // The fifth call found nothing to load.
    EXPECT_EQ(journal.loaded, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FLOAT_EQ(loader.GetProgress(), 1.0f);
}

TEST(CKEMResourceLoaderTest, NullItemChangesNeitherCountNorProgress)
{
    Journal journal;
    CKEMResourceLoader loader;
    loader.Add(new CountingItem(journal, 0));
    loader.Add(new CountingItem(journal, 1));
    // One of two items is loaded, so progress is 1 / 2 = 0.5 before the null is offered.
    loader.LoadNext();
    loader.Add(nullptr);
    EXPECT_EQ(loader.GetCount(), 2);
    EXPECT_FLOAT_EQ(loader.GetProgress(), 0.5f);
}

TEST(CKEMResourceLoaderTest, ItemsAddedAfterTheEndLoadNext)
{
    Journal journal;
    CKEMResourceLoader loader;
    // An empty queue already counts as done, and LoadNext on it loads nothing.
    EXPECT_TRUE(loader.IsDone());
    loader.LoadNext();
    loader.Add(new CountingItem(journal, 7));
    EXPECT_FALSE(loader.IsDone());
    loader.LoadNext();
    EXPECT_EQ(journal.loaded, std::vector<int>{7});
    EXPECT_TRUE(loader.IsDone());
}

TEST(CKEMResourceLoaderTest, DestroyingTheQueueDeletesEveryItemWithoutLoadingIt)
{
    // Declared outside the block because the loader's destructor deletes the items, which write to
    // the journal.
    Journal journal;
    {
        CKEMResourceLoader loader;
        for (int id = 0; id < 3; ++id)
            loader.Add(new CountingItem(journal, id));
        loader.LoadNext();
    }
    EXPECT_EQ(journal.loaded, std::vector<int>{0});
    EXPECT_EQ(journal.deleted, (std::vector<int>{0, 1, 2}));
}

} // namespace
