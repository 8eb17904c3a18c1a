#include "tables.h"

namespace quorvel {

ProblemTable monai {};
ProblemTable sozai {};
std::int32_t ProblemIndex = 0;
std::int32_t ValidCount = 0;

void clearMonai() { monai.fill(Problem {}); }

} // namespace quorvel
