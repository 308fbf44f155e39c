#include "compiledpattern.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

namespace {
// The JIT's stack starts as large as PCRE2's default and may grow to what
// QRegularExpression allows its own, so that a pattern deep enough to need more
// than the default behaves alike in both.
constexpr size_t kJitStackStart = 32 * 1024;
constexpr size_t kJitStackMax = 512 * 1024;
} // namespace

struct CompiledPattern::Compiled {
    pcre2_code_16 *code = nullptr;
    pcre2_match_data_16 *data = nullptr;
    pcre2_match_context_16 *context = nullptr;
    pcre2_jit_stack_16 *stack = nullptr;

    Compiled() = default;
    Compiled(const Compiled &) = delete;
    Compiled &operator=(const Compiled &) = delete;
    ~Compiled()
    {
        pcre2_jit_stack_free_16(stack);
        pcre2_match_context_free_16(context);
        pcre2_match_data_free_16(data);
        pcre2_code_free_16(code);
    }
};

CompiledPattern::CompiledPattern(const QString &pattern, Case cs)
    : source(pattern)
{
    uint32_t options = PCRE2_UTF | PCRE2_UCP;
    if (cs == Case::Insensitive)
        options |= PCRE2_CASELESS;
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    auto made = std::make_shared<Compiled>();
    made->code = pcre2_compile_16(reinterpret_cast<PCRE2_SPTR16>(pattern.utf16()), PCRE2_SIZE(pattern.size()), options,
                                  &error, &errorOffset, nullptr);
    if (!made->code)
        return;
    // Without JIT (a machine PCRE2 has none for) the same matches run interpreted.
    pcre2_jit_compile_16(made->code, PCRE2_JIT_COMPLETE);
    // Only the whole match is wanted: one pair of offsets.
    made->data = pcre2_match_data_create_16(1, nullptr);
    made->context = pcre2_match_context_create_16(nullptr);
    made->stack = pcre2_jit_stack_create_16(kJitStackStart, kJitStackMax, nullptr);
    if (!made->data || !made->context)
        return;
    if (made->stack)
        pcre2_jit_stack_assign_16(made->context, nullptr, made->stack);
    compiled = std::move(made);
}

bool CompiledPattern::match(QStringView text, qsizetype from, Text checked, qsizetype &start, qsizetype &length) const
{
    if (!compiled || from < 0 || from > text.size())
        return false;
    // PCRE2 takes no null subject, even an empty one.
    static const char16_t empty = 0;
    const char16_t *subject = text.utf16() ? text.utf16() : &empty;
    const uint32_t options = checked == Text::Checked ? PCRE2_NO_UTF_CHECK : 0;
    const int result = pcre2_match_16(compiled->code, reinterpret_cast<PCRE2_SPTR16>(subject), PCRE2_SIZE(text.size()),
                                      PCRE2_SIZE(from), options, compiled->data, compiled->context);
    if (result < 0)
        return false;
    const PCRE2_SIZE *offsets = pcre2_get_ovector_pointer_16(compiled->data);
    start = qsizetype(offsets[0]);
    // "\K" in a lookahead can end a match before its start: an empty one here.
    length = offsets[1] > offsets[0] ? qsizetype(offsets[1] - offsets[0]) : 0;
    return true;
}
