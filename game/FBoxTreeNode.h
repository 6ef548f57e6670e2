// One node of a board's picking tree: a box around a block of cells, split in
// two until each leaf holds one cell. The cube container builds the tree over
// its grid in cell units; the board scales it to world units and casts the
// mouse ray through it, so a pick visits only the boxes the ray crosses.
#pragma once

#include "core/CKEMCore.h"

#include <cstdint>
#include <vector>

struct FBoxTreeNode;

// A leaf that the mouse ray crosses, and where along the ray (0..1 of its
// 1000-unit segment).
struct FPickHit {
    FBoxTreeNode* leaf;
    float t;
};

struct FBoxTreeNode {
    CKEMVector3 min{0.0f, 0.0f, 0.0f};
    CKEMVector3 max{0.0f, 0.0f, 0.0f};
    int32_t cellX = 0; // a leaf's cell, in board coordinates
    int32_t cellY = 0;
    int32_t cellZ = 0;
    FBoxTreeNode* left = nullptr; // both null for a leaf
    FBoxTreeNode* right = nullptr;

    // Nodes of a tree over a block of sx x sy x sz cells (one leaf per cell).
    static int32_t CountNodes(int32_t sx, int32_t sy, int32_t sz);
    // Multiplies the boxes of this node and of every node below it.
    void Scale(float factor);
    // Appends every leaf below this node whose box the segment from origin to
    // origin + 1000 * direction crosses, left child before right.
    void Intersect(const CKEMVector3& origin, const CKEMVector3& direction, std::vector<FPickHit>& hits);
};
