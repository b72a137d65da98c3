#!/usr/bin/env bash
# docs_links_test.sh SOURCE_DIR: every relative link in the project's pages (README.md,
# CHANGELOG.md and docs/*.md) names a file or folder of the project that exists, and every
# #anchor a heading of the page it names, as GitHub makes them: the heading's text in lower case,
# punctuation dropped, each space a '-', and a repeated one numbered (-1, -2, ...). Links and
# headings inside code do not count. The checker runs first on pages made here, whose broken
# links are known, so that it cannot pass by finding no links at all.
source "$(dirname "$0")/support/shell_test.sh"
root=$(realpath "$1")

# broken_links ROOT PAGE...: `PAGE: TARGET` for each link of the PAGEs that does not resolve
# inside ROOT, in the order they appear.
broken_links() {
    perl -Mstrict -Mwarnings -MCwd=realpath -MFile::Basename=dirname - "$@" <<'PERL'
my ($root, @pages) = @ARGV;
my %anchors_of;

sub page_text {
    open my $file, '<', $_[0] or die "$_[0]: $!\n";
    local $/;
    return scalar <$file>;
}

sub without_fenced_code {
    my $text = shift;
    $text =~ s/^ {0,3}(`{3,}|~{3,})[^\n]*\n.*?(?:^ {0,3}\1[ \t]*$|\z)//msg;
    return $text;
}

sub unescaped {
    my $text = shift;
    $text =~ s/%([0-9A-Fa-f]{2})/chr hex $1/ge;
    return $text;
}

sub anchors {
    my $page = shift;
    return $anchors_of{$page} //= do {
        my (%anchors, %times);
        for (split /\n/, without_fenced_code(page_text($page))) {
            next unless /^ {0,3}#{1,6}[ \t]+(.*?)(?:[ \t]+#+)?[ \t]*$/;
            my $slug = $1;
            utf8::decode($slug);
            $slug = lc $slug;
            $slug =~ s/!?\[([^\]]*)\]\([^)]*\)/$1/g;
            $slug =~ s/[^\w\- ]//g;
            $slug =~ tr/ /-/;
            utf8::encode($slug);
            my $time = $times{$slug}++;
            $anchors{$time ? "$slug-$time" : $slug} = 1;
        }
        \%anchors;
    };
}

sub resolves {
    my ($page, $target) = @_;
    my ($path, $anchor) = $target =~ /^([^#]*)(?:#(.*))?$/s;
    my $file = $path eq '' ? $page
             : $path =~ m{^/} ? $root . unescaped($path)
             : dirname($page) . '/' . unescaped($path);
    my $real = realpath($file);
    return 0 unless defined $real && -e $real && ($real eq $root || index($real, "$root/") == 0);
    return 1 unless defined $anchor;
    return -f $real && $real =~ /\.md$/i && anchors($real)->{unescaped($anchor)};
}

for my $page (@pages) {
    my $text = without_fenced_code(page_text($page));
    $text =~ s/(`+)(?!`).*?(?<!`)\1(?!`)//sg;
    my @targets;
    while ($text =~ /\]\([ \t\n]*(<[^>]*>|[^)\s]*)(?:\s+"[^"]*")?[ \t\n]*\)|^ {0,3}\[[^\]]+\]:[ \t]*(\S+)/mg) {
        my $target = $1 // $2;
        $target =~ s/^<(.*)>$/$1/;
        push @targets, $target;
    }
    for (@targets) {
        next if /^[A-Za-z][A-Za-z0-9+.-]*:/;
        print "$page: $_\n" unless resolves(realpath($page), $_);
    }
}
PERL
}

# The checker on pages whose broken links are known: in a fence or in code nothing counts; an
# anchor follows the rules above; a link must stay inside the project.
pages=$work/project
mkdir -p "$pages/docs"
echo '# Outside' > "$work/outside.md"
: > "$pages/docs/picture.png"
cat > "$pages/docs/guide.md" <<'EOF'
# Guide

## Its engines and tests

Back to the [command line](../README.md#the-command-line-kesmora-patch), and to
[a heading that the README has not](../README.md#the-dialog).
EOF
cat > "$pages/README.md" <<'EOF'
# Kesmora Patcher ##

## The command line: `kesmora-patch`
## Download and verify
## Download and verify
## Ünïcode & more…
## The [page](docs/guide.md) and its *engines*

```sh
# not a heading: [in a fence](docs/missing-in-fence.md)
```

`[in code](docs/missing-in-code.md)`, ``[in double `code`](docs/missing.md)``.
[guide](docs/guide.md), [its tests](docs/guide.md#its-engines-and-tests), [self](#kesmora-patcher),
[a second heading](#download-and-verify-1), ![picture](docs/picture.png "the dialog"),
[a folder](docs), [a URL](https://example.org/missing.md), [mail](mailto:ana@example.org),
[letters beyond ASCII](#ünïcode--more), [escaped](#%C3%BCn%C3%AFcode--more),
[not a heading](#%C3%BC%C3%AF%E2%80%A6), [a link in a heading](#the-page-and-its-engines),
[from the root](/docs/guide.md), [in angle brackets](<docs/guide.md>), [a link
that wraps](docs/guide.md#its-engines-and-tests).

[missing](docs/missing.md), [missing anchor](docs/guide.md#no-such-heading),
[the fence's comment](#not-a-heading-in-a-fence), [a third heading](#download-and-verify-2),
[case kept](#Download-and-verify), [outside](../outside.md), [anchor in a picture](docs/picture.png#x),
[anchor in a folder](docs#x), [punctuation kept](#the-command-line:-kesmora-patch).

[reference]: docs/guide.md
[broken reference]: docs/gone.md
EOF
expected="README.md: docs/missing.md
README.md: docs/guide.md#no-such-heading
README.md: #not-a-heading-in-a-fence
README.md: #download-and-verify-2
README.md: #Download-and-verify
README.md: ../outside.md
README.md: docs/picture.png#x
README.md: docs#x
README.md: #the-command-line:-kesmora-patch
README.md: docs/gone.md
README.md: #%C3%BC%C3%AF%E2%80%A6
docs/guide.md: ../README.md#the-dialog"
found=$(cd "$pages" && broken_links "$pages" README.md docs/guide.md) ||
    fail "the checker failed on the known pages"
# Sorted alike, since the order within a page is not what is tested.
[ "$(sort <<<"$found")" == "$(sort <<<"$expected")" ] ||
    fail "on the known pages:"$'\n'"expected:"$'\n'"$expected"$'\n'"found:"$'\n'"$found"

# The project's own pages.
cd "$root"
shopt -s nullglob
project_pages=(*.md docs/*.md)
found=$(broken_links "$root" "${project_pages[@]}") || fail "the checker failed on the project"
[ -z "$found" ] || fail "links that do not resolve:"$'\n'"$found"
finish "every link of ${#project_pages[@]} pages resolves"
