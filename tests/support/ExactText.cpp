/*
 * Copies a text into a heap array of exactly its length and returns a QString that views that
 * array without copying it. The arrays stay in a static list until release frees them all.
 */
#include "ExactText.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {
std::vector<std::unique_ptr<QChar[]>> &blocks()
{
    static std::vector<std::unique_ptr<QChar[]>> kept;
    return kept;
}
} // namespace

QString ExactText::of(const QString &text)
{
    // An empty text needs no block and is returned as it is.
    if (text.isEmpty())
        return text;
    auto block = std::make_unique<QChar[]>(size_t(text.size()));
    std::memcpy(static_cast<void *>(block.get()), text.constData(), size_t(text.size()) * sizeof(QChar));
    const QString view = QString::fromRawData(block.get(), text.size());
    blocks().push_back(std::move(block));
    return view;
}

void ExactText::release()
{
    blocks().clear();
}
