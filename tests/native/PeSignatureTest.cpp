// Where the package ends in a setup file that carries a certificate table:
// only a table that ends the file is the signature to step over.
#include <gtest/gtest.h>

#include "PackageFixture.h"
#include "PeImage.h"
#include "engine/package/PackageLayout.h"
#include "engine/package/PackageReader.h"

using namespace vx;
using namespace vx::test;

namespace {

const PackageOptions kOptions{'1', "t01:9"};

// The reader finds the package that ends at `end` and reads it whole.
void ExpectPackageEndingAt(const std::string& file, std::uint64_t end) {
    auto source = Source(file);
    EXPECT_EQ(FindPackageEnd(source), end);
    const auto contents = PackageReader(source).ReadAll();
    EXPECT_EQ(contents.location.trailer.tagBlock, "t01:9");
    EXPECT_EQ(contents.entries.size(), SampleFiles().size());
}

struct PaddingCase {
    PeKind kind;
    std::size_t padding;  // zeros between the package and the table
};

class SignedAfterBuilding : public testing::TestWithParam<PaddingCase> {};

// Build, then sign: the signer pads to 8 bytes and appends the table.
TEST_P(SignedAfterBuilding, PackageEndsBeforeThePadding) {
    const auto [kind, padding] = GetParam();
    const std::size_t bare = SetupBytes(SampleFiles(), kOptions, PeImage(kind)).size();
    const std::size_t fill = (8 - (bare + padding) % 8) % 8;  // so that the padding aligns to 8
    std::string file = SetupBytes(SampleFiles(), kOptions, PeImage(kind, 0x200 + fill));
    const std::size_t packageEnd = file.size();
    file.append(padding, '\0');
    ASSERT_EQ(file.size() % 8, 0u);
    NameTable(file, kind, file.size(), 24);
    file += std::string(24, 'C');
    ExpectPackageEndingAt(file, packageEnd);
    auto source = Source(file);
    EXPECT_TRUE(HasCertificateTable(source));
}

std::vector<PaddingCase> AllPaddings() {
    std::vector<PaddingCase> cases;
    for (PeKind kind : {PeKind::Pe32, PeKind::Pe32Plus})
        for (std::size_t padding = 0; padding < 8; ++padding) cases.push_back({kind, padding});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Paddings, SignedAfterBuilding, testing::ValuesIn(AllPaddings()),
                         [](const auto& info) {
                             return std::string(info.param.kind == PeKind::Pe32 ? "pe32" : "pe32plus") + "_padding_" +
                                    std::to_string(info.param.padding);
                         });

class TableShapes : public testing::TestWithParam<PeKind> {};

// The directory's size leaves out the table's own zero padding to 8 bytes.
TEST_P(TableShapes, TableFollowedByItsOwnZeroPadding) {
    std::string file = SetupBytes(SampleFiles(), kOptions, PeImage(GetParam()));
    const std::size_t packageEnd = file.size();
    file.append((8 - file.size() % 8) % 8, '\0');
    const std::size_t tableAt = file.size();
    NameTable(file, GetParam(), tableAt, 13);
    file += std::string(13, 'C') + std::string(3, '\0');
    ExpectPackageEndingAt(file, packageEnd);
}

// More than the padding to 8 bytes after the table, or anything but zeros:
// the table does not end the file, so the file's end is the package's end.
TEST_P(TableShapes, TableFollowedByMoreThanItsPaddingIsNotTheSignature) {
    for (const std::string& after : {std::string(11, '\0'), std::string("\0\0x", 3)}) {
        std::string file = SetupBytes(SampleFiles(), kOptions, PeImage(GetParam()));
        file.append((8 - file.size() % 8) % 8, '\0');
        NameTable(file, GetParam(), file.size(), 13);
        file += std::string(13, 'C') + after;
        auto source = Source(file);
        EXPECT_EQ(FindPackageEnd(source), file.size()) << after.size() << " bytes after the table";
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, TableShapes, testing::Values(PeKind::Pe32, PeKind::Pe32Plus),
                         [](const auto& info) { return std::string(info.param == PeKind::Pe32 ? "pe32" : "pe32plus"); });

// Files whose end is the package's end: no table ends them.
struct UnsignedCase {
    std::string name;
    std::string file;
    bool namesATable;  // the image's security directory names a table inside the file
};
void PrintTo(const UnsignedCase& c, std::ostream* out) { *out << c.name; }

std::vector<UnsignedCase> UnsignedFiles() {
    std::vector<UnsignedCase> cases;
    for (PeKind kind : {PeKind::Pe32, PeKind::Pe32Plus}) {
        const std::string prefix = kind == PeKind::Pe32 ? "pe32_" : "pe32plus_";
        // A stub signed before the package was appended: its table lies in
        // front of the package and is not the file's signature.
        std::string stub = PeImage(kind);
        NameTable(stub, kind, stub.size(), 32);
        stub += std::string(32, 'C');
        cases.push_back({prefix + "TableInTheMiddle", SetupBytes(SampleFiles(), kOptions, stub), true});

        std::string pastTheEnd = SetupBytes(SampleFiles(), kOptions, PeImage(kind));
        NameTable(pastTheEnd, kind, pastTheEnd.size() - 8, 16);
        cases.push_back({prefix + "TablePastTheEnd", pastTheEnd, false});

        cases.push_back({prefix + "NoTable", SetupBytes(SampleFiles(), kOptions, PeImage(kind)), false});
    }
    cases.push_back({"NotAnImage", SetupBytes(SampleFiles(), kOptions), false});
    return cases;
}

class Unsigned : public testing::TestWithParam<UnsignedCase> {};

TEST_P(Unsigned, PackageEndsWithTheFile) {
    const std::string& file = GetParam().file;
    ExpectPackageEndingAt(file, file.size());
    auto source = Source(file);
    EXPECT_EQ(HasCertificateTable(source), GetParam().namesATable);
}

INSTANTIATE_TEST_SUITE_P(Files, Unsigned, testing::ValuesIn(UnsignedFiles()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
