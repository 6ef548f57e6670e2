#include "game/FBoxTreeNode.h"

int32_t FBoxTreeNode::CountNodes(int32_t sx, int32_t sy, int32_t sz)
{
    // Every split makes two children, so a tree over n cells has 2n - 1 nodes
    // whichever axis is split first.
    if (sx <= 0 || sy <= 0 || sz <= 0)
        return 0;
    return 2 * sx * sy * sz - 1;
}

void FBoxTreeNode::Scale(float factor)
{
    min *= factor;
    max *= factor;
    if (left)
        left->Scale(factor);
    if (right)
        right->Scale(factor);
}

void FBoxTreeNode::Intersect(const CKEMVector3& origin, const CKEMVector3& direction, std::vector<FPickHit>& hits)
{
    CKEMCollisionInfo info;
    if (!CKEMRayAABBCollide(origin, direction, 1000.0f, min, max, &info))
        return;
    if (!left && !right) {
        hits.push_back(FPickHit{this, info.t});
        return;
    }
    if (left)
        left->Intersect(origin, direction, hits);
    if (right)
        right->Intersect(origin, direction, hits);
}
