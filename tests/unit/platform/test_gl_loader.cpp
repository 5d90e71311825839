/*
 * Checks that gl::load accepts a context by the version string it reports. One fake lookup hands
 * out a non-null address for each name, so the addresses alone say nothing; its glGetString
 * returns reportedVersion, which a test sets before it calls load.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/gl_loader.h"

namespace {
const char* reportedVersion = nullptr;

const GLubyte* fakeGetString(GLenum name)
{
    return name == GL_VERSION ? reinterpret_cast<const GLubyte*>(reportedVersion) : nullptr;
}
void fakeAnything() {}

// Like SDL's lookup: an address for every name, real or not.
void* lookupEverything(const char* name)
{
    if (std::strcmp(name, "glGetString") == 0)
        return reinterpret_cast<void*>(&fakeGetString);
    return reinterpret_cast<void*>(&fakeAnything);
}
void* lookupNothing(const char*) { return nullptr; }
}  // namespace

TEST(GlLoader, DecidesFromTheVersionTheContextReports)
{
    struct Case {
        const char* version;
        bool loads;
    };
    // The limit lies between 2.1 and 3.0: 2.1 is refused although each address was found.
    const Case cases[] = {
        {nullptr, false},  // no current context
        {"", false},
        {"1.4 Mesa", false},
        {"2.1 Mesa 22.3.6", false},
        {"3.0 Mesa 22.3.6", true},
        {"4.5 (Compatibility Profile) Mesa 22.3.6", true},
    };
    for (const Case& c : cases) {
        reportedVersion = c.version;
        EXPECT_EQ(gl::load(lookupEverything), c.loads) << (c.version ? c.version : "(null)");
    }
}

TEST(GlLoader, FailsWithoutAddresses)
{
    reportedVersion = "4.5";
    EXPECT_FALSE(gl::load(lookupNothing));
    EXPECT_FALSE(gl::load(nullptr));
}
