// SPDX-License-Identifier: GPL-3.0-or-later
// The held answer: at most one, led into the next answer or spoken when its time is up.
#include "answerwait.h"

#include <utility>

std::string AnswerWait::answer(const std::string &answer, int redescribed)
{
    if (!held.empty() && !answer.empty())
        held.append(" ", 1);
    held += answer;
    if (redescribed > QuietRedescriptions)
        return {};
    return release();
}

std::string AnswerWait::release()
{
    return std::exchange(held, std::string());
}
