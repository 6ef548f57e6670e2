/*
 * Returns the rules that were set, or built-in defaults when none are.
 */
#include "game/FScoringRules.h"

namespace {

FScoringRules* g_rules = nullptr;

} // namespace

FScoringRules& GetScoringRules()
{
    static FScoringRules defaults;
    return g_rules ? *g_rules : defaults;
}

void SetScoringRules(FScoringRules* rules)
{
    // Only the pointer is kept, so the rules must outlive their use; null restores the defaults.
    g_rules = rules;
}
