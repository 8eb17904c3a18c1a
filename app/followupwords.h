// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "followup.h"

#include <QString>

#include <vector>

namespace quorvel {

// What the follow-up found, in the teacher's words, beside what the run itself says (printreport.h).

// The notice in the teacher's words.
QString noticeText(const FollowNotice& notice);

// The follow-up gave up on waiting sheets of printer, which stood still too long to wait on.
QString givenUpText(const QString& printer, const std::vector<int>& waiting);

} // namespace quorvel
