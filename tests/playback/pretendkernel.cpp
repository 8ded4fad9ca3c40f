/*
 * Turns the list into a libseccomp filter that allows every call by default and gives chosen
 * errors to those of the named parts. Rules only gather in the filter until seccomp_load at the
 * end.
 */
#include "tests/playback/pretendkernel.h"

#include <seccomp.h>
#include <sys/prctl.h>

#include <cerrno>
#include <memory>
#include <sstream>

namespace {

struct CSeccompRelease
{
    void operator()(scmp_filter_ctx filter) const { seccomp_release(filter); }
};

} // namespace

bool PretendKernelWithout(const std::string& parts)
{
    if (parts.empty())
        return true;
    const std::unique_ptr<void, CSeccompRelease> filter(seccomp_init(SCMP_ACT_ALLOW));
    if (!filter)
        return false;
    std::istringstream list(parts);
    std::string part;
    bool bMade = true;
    while (std::getline(list, part, ',')) {
        if (part == "landlock") {
            for (const int call : {SCMP_SYS(landlock_create_ruleset), SCMP_SYS(landlock_add_rule),
                                   SCMP_SYS(landlock_restrict_self)})
                bMade =
                    bMade && seccomp_rule_add(filter.get(), SCMP_ACT_ERRNO(ENOSYS), call, 0) == 0;
        } else if (part == "seccomp") {
            // The condition on prctl's first argument limits the second rule to PR_SET_SECCOMP;
            // other prctl options still pass.
            bMade =
                bMade &&
                seccomp_rule_add(filter.get(), SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(seccomp), 0) == 0 &&
                seccomp_rule_add(filter.get(), SCMP_ACT_ERRNO(EINVAL), SCMP_SYS(prctl), 1,
                                 SCMP_A0(SCMP_CMP_EQ, PR_SET_SECCOMP, 0)) == 0;
        } else {
            // Returns before the load, so "landlock,other" leaves the process unchanged although
            // its first part is known.
            return false;
        }
    }
    return bMade && seccomp_load(filter.get()) == 0;
}
