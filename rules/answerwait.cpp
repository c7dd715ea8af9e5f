// SPDX-License-Identifier: GPL-3.0-or-later
// The held answer: at most one, led into the next answer or spoken when its time is up.
#include "answerwait.h"

#include <utility>

std::string AnswerWait::answer(const std::string &answer, int redescribed)
{
    std::string message = release();
    if (!answer.empty())
        message += (message.empty() ? "" : " ") + answer;
    if (redescribed > QuietRedescriptions) {
        held = std::move(message);
        return {};
    }
    return message;
}

std::string AnswerWait::release()
{
    return std::exchange(held, std::string());
}
