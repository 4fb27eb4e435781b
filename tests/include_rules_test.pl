#!/usr/bin/perl
# The layout's include rules, read from the sources git tracks. A file keeps
# the rule of its folder, or else of its folder's parent (two levels: linux/
# is a house of rooms):
#   viewer/, display/  the program: its own headers and <stdint.h> only
#   pc/                the emulated PC: its own headers, the program's two
#                      machine headers, and a few C headers with no system
#                      behind them; never a host or the whole machine
#   screen/            the screen as hosts present it: itself, pc/ and the
#                      program's machine headers; no system behind it either
#   dos/               the real PC: the program's machine headers and entry,
#                      and its own
#   picture/           the converter from a decoded picture to the TGA: its
#                      own headers, the display's size from pc/, <stdint.h>
#                      and standard C++ headers
#   web/               the page's host: the program's machine headers and
#                      entry, pc/, screen/, picture/ and its own; no C library
#   desktop/           what the desktop hosts share: itself, DOS's error
#                      codes, the picture converter's fit, the program's
#                      machine calls and globals (its DOS process),
#                      standard C and C++ and the few POSIX headers
#                      mingw-w64 has too; never a host
#   linux/             the front door: desktop/, any room of linux/ and what
#                      they use
#   linux/posix/       knows nothing of vgaview: itself, the system and
#                      desktop/'s quoting of a name in a message
#   linux/dos/         DOS over POSIX: itself, posix/, pc/, the program's
#                      machine headers and globals (zeroed as it starts),
#                      and desktop/'s DOS names
#   linux/machine/     the wiring: itself, dos/, posix/, pc/, screen/, the
#                      program's machine headers and entry, and desktop/'s
#                      captures, statuses and DOS process
#   linux/picture/     itself, posix/, picture/, the display's size and
#                      desktop/'s quoting of names
#   linux/terminal/, linux/window/  the views: themselves, the machine's
#                      monitor.h and screen captures, posix/, pc/ and
#                      screen/; the window desktop/'s exit statuses and
#                      quoting of names too, the terminal DOS's console,
#                      which it holds while it draws, and desktop/'s
#                      terminal modes
#   windows/           the Windows host's front door: desktop/, any room of
#                      windows/ and what they use
#   windows/win32/     knows nothing of vgaview: itself and the system
#   windows/dos/       DOS over Win32 files: itself, win32/, pc/, the
#                      program's machine headers and desktop/'s DOS names
#   windows/machine/   the wiring: itself, dos/, win32/, pc/, screen/, the
#                      program's machine headers and entry, and desktop/'s
#                      captures, statuses and DOS process
#   windows/picture/   itself, win32/, picture/ and the display's size
#   windows/window/    the window: itself, win32/, the machine's monitor,
#                      events and captures, pc/ and screen/
#   windows.h and the other Win32 headers  only in windows/ (and tests/)
#   SDL                only in linux/window/ (the module that loads it) and
#                      tests/ (a test holding the window's scale to SDL's)
#   terminfo, libjpeg, giflib, libwebp  each in the one file that loads it
# and no circle of includes anywhere in the tree.
#   include_rules_test.pl SOURCE_DIR
use strict;
use warnings;

my $top = shift // die "usage: $0 SOURCE_DIR\n";
chdir $top or die "$top: $!\n";

my $machine = qr{viewer/viewer_machine\.h$|display/display_machine\.h$};
my $entry = qr{viewer/viewer_sequence\.h$};
# The headers of the program's globals, which DOS's loader zeroes.
my $globals = qr{viewer/(picture_file|run_end)\.h$};
my $bare_c = qr{^(stdint|stddef|string)\.h$};
my $any = qr{.};
# What a view of the machine sees of it.
my $views = qr{linux/machine/(monitor|screen_capture)\.h$};
my %allowed = (
    viewer  => { quoted => qr{^(viewer|display)/}, system => qr{^stdint\.h$} },
    display => { quoted => qr{^(viewer|display)/}, system => qr{^stdint\.h$} },
    pc      => { quoted => qr{^(pc/|$machine)}, system => $bare_c },
    screen  => { quoted => qr{^(screen/|pc/|$machine)}, system => $bare_c },
    dos     => { quoted => qr{^(dos/|$machine|$entry)}, system => qr{^stdint\.h$} },
    picture => { quoted => qr{^(picture/|pc/hardware/vga_memory\.h$)}, system => qr{^(stdint\.h|[a-z_]+)$} },
    web     => { quoted => qr{^(web/|pc/|screen/|picture/|$machine|$entry)}, system => $bare_c },
    desktop => { quoted => qr{^(desktop/|pc/dos/dos_error_codes\.h$|picture/picture_converter\.h$|$machine|$globals)},
                 system => qr{^([a-z]+\.h|getopt\.h|sys/stat\.h|unistd\.h|[a-z_]+)$} },
    'linux' => { quoted => qr{^(desktop/|linux/|pc/|screen/|picture/|$machine|$entry)}, system => $any },
    'linux/posix' => { quoted => qr{^(linux/posix/|desktop/quoted_name\.h$)}, system => $any },
    'linux/dos' => { quoted => qr{^(linux/(dos|posix)/|desktop/dos_(names|open_place)\.h$|pc/|$machine|$globals)},
                     system => $any },
    'linux/machine' =>
        { quoted => qr{^(linux/(machine|dos|posix)/|desktop/(capture_(layout|files)|exit_statuses|dos_process)\.h$|pc/|screen/|$machine|$entry)},
          system => $any },
    'linux/picture' =>
        { quoted => qr{^(linux/(picture|posix)/|picture/|pc/hardware/vga_memory\.h$|desktop/quoted_name\.h$)},
          system => $any },
    'linux/terminal' => { quoted => qr{^(linux/(terminal|posix)/|$views|linux/dos/console\.h$|desktop/terminal_modes\.h$|pc/|screen/)},
                          system => $any },
    'linux/window' =>
        { quoted => qr{^(linux/(window|posix)/|$views|desktop/(exit_statuses|quoted_name)\.h$|pc/|screen/)},
          system => $any },
    windows => { quoted => qr{^(desktop/|windows/|pc/|screen/|picture/|$machine|$entry)}, system => $any },
    'windows/win32' => { quoted => qr{^windows/win32/}, system => $any },
    'windows/dos' => { quoted => qr{^(windows/(dos|win32)/|desktop/dos_(names|open_place)\.h$|pc/|$machine)},
                       system => $any },
    'windows/machine' =>
        { quoted => qr{^(windows/(machine|dos|win32)/|desktop/(capture_(layout|files)|exit_statuses|dos_process)\.h$|pc/|screen/|$machine|$entry)},
          system => $any },
    'windows/picture' =>
        { quoted => qr{^(windows/(picture|win32)/|picture/|pc/hardware/vga_memory\.h$)}, system => $any },
    'windows/window' =>
        { quoted => qr{^(windows/(window|win32)/|windows/machine/(monitor|host_events|screen_capture)\.h$|desktop/exit_statuses\.h$|pc/|screen/)},
          system => $any },
);
# Libraries kept to one folder each: the system header and where it may be.
my @kept = (
    [qr{^(windows|wincodec|objbase|propidl|io)\.h$}, qr{^(windows|tests)/}, 'Win32'],
    [qr{^SDL2?/}, qr{^(linux/window|tests)/}, 'SDL'],
    # libtinfo is loaded, not linked: its calls in the one file that loads it.
    [qr{^(term|curses|ncurses)\.h$}, qr{^linux/terminal/terminfo_colours\.cpp$}, 'terminfo'],
    # So is libjpeg-turbo, for the JPEG a run converts; the tests link it to
    # make their pictures.
    [qr{^(jpeglib|jerror|jconfig|jmorecfg|turbojpeg)\.h$}, qr{^(linux/picture/jpeg_decoding\.cpp|tests/)}, 'libjpeg'],
    # giflib and libwebp too, each for its own format's pictures.
    [qr{^gif_lib\.h$}, qr{^(linux/picture/gif_decoding\.cpp|tests/)}, 'giflib'],
    [qr{^webp/}, qr{^(linux/picture/webp_decoding\.cpp|tests/)}, 'libwebp'],
);

# The tracked files; outside a git checkout (a source tarball), every file.
my @files = grep { /\.(cpp|h)$/ } split /\n/, `git ls-files 2>/dev/null`;
@files = grep { !m{^build} } map { s{^\./}{}r } split /\n/, `find . -name '*.cpp' -o -name '*.h'`
    unless @files;

my (@failures, %includes);
for my $file (@files) {
    # The folder's own rule, else its parent's.
    my ($two, $one) = ($file =~ m{^(([^/]+)/[^/]+)/} ? ($1, $2) : (undef, $file =~ m{^([^/]+)/}));
    my $folder = defined $two && $allowed{$two} ? $two : $one;
    open my $in, '<', $file or die "$file: $!\n";
    while (<$in>) {
        next unless /^\s*#\s*include\s*([<"])([^">]+)[">]/;
        my ($kind, $name) = ($1 eq '"' ? 'quoted' : 'system', $2);
        if ($kind eq 'quoted') {
            my $here = ($file =~ m{^(.*)/} ? "$1/" : '') . $name;
            push @{ $includes{$file} }, -f $here ? $here : $name;
        } else {
            for my $rule (@kept) {
                my ($header, $where, $what) = @$rule;
                push @failures, "$file:$.: includes $name: $what does not belong in " . ($folder // ".") . "/"
                    if $name =~ $header && $file !~ $where;
            }
        }
        my $rules = $allowed{$folder // ''} or next;
        push @failures, "$file:$.: includes $name, which $folder/ may not"
            unless $name =~ $rules->{$kind};
    }
    close $in;
}

# A circle: a header reached again from itself.
my %state; # 1 on the path, 2 done
sub Visit {
    my ($file, @path) = @_;
    return if ($state{$file} // 0) == 2;
    if (($state{$file} // 0) == 1) {
        push @failures, "include circle: " . join(' -> ', @path, $file);
        return;
    }
    $state{$file} = 1;
    Visit($_, @path, $file) for grep { -f $_ } @{ $includes{$file} // [] };
    $state{$file} = 2;
}
Visit($_) for sort keys %includes;

print "$_\n" for @failures;
exit(@failures ? 1 : 0);
