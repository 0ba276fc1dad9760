#pragma once

#include "assistant/knowledge/FieldKnowledge.h"

#include <vector>

// The columns of the service lines (24A to 24J) and the parts of Box 10 (10a to 10c): boxes the
// form has that the 49-box table folds into their parent. Looked up by box only; the knowledge
// search covers the 49 boxes, so its hits and scores stay as they were.
const std::vector<FieldKnowledge>& sub_box_knowledge();
