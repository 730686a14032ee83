#pragma once

#include <functional>
#include <map>
#include <tuple>

// The answers of look-ups that succeeded, by the key values they were asked
// with. A gateway keeps them until it disconnects or connects again, so that
// a recalculation asks the reference file each distinct question once. A
// look-up that fails is never kept: it fails, logs and leaves its message
// again on every call.
template <class Answer, class... Keys>
class AnswerCache {
public:
    const Answer* Find(const Keys&... keys) const {
        const auto found = m_answers.find(std::forward_as_tuple(keys...));
        return found == m_answers.end() ? nullptr : &found->second;
    }
    void Keep(std::tuple<Keys...> key, Answer answer) { m_answers.insert_or_assign(std::move(key), std::move(answer)); }
    void Clear() { m_answers.clear(); }

private:
    std::map<std::tuple<Keys...>, Answer, std::less<>> m_answers;
};
