#!/usr/bin/perl
# The layout's include rules, read from the sources:
#   viewer/, display/  the program: its own headers and <stdint.h> only
#   pc/                the emulated PC: its own headers, the program's two
#                      machine headers, and a few C headers with no system
#                      behind them; never a host or the whole machine
#   picture/           the converter: its own headers, the display's size
#                      from pc/, <stdint.h> and standard C++ headers
# and no circle of includes anywhere in the tree.
#   include_rules_test.pl SOURCE_DIR
use strict;
use warnings;
use File::Find;

my $top = shift // die "usage: $0 SOURCE_DIR\n";
chdir $top or die "$top: $!\n";

my %allowed = (
    viewer  => { quoted => qr{^(viewer|display)/}, system => qr{^stdint\.h$} },
    display => { quoted => qr{^(viewer|display)/}, system => qr{^stdint\.h$} },
    pc      => {
        quoted => qr{^(pc/|viewer/viewer_machine\.h$|display/display_machine\.h$)},
        system => qr{^(stdint|stddef|string)\.h$},
    },
    picture => {
        quoted => qr{^(picture/|pc/hardware/vga_memory\.h$)},
        system => qr{^(stdint\.h|[a-z_]+)$},
    },
);

my (@failures, %includes);
find({ no_chdir => 1, wanted => sub {
    return unless /\.(cpp|h)$/;
    my $file = $File::Find::name =~ s{^\./}{}r;
    return if $file =~ m{^build};
    my ($folder) = $file =~ m{^([^/]+)/};
    open my $in, '<', $file or die "$file: $!\n";
    while (<$in>) {
        next unless /^\s*#\s*include\s*([<"])([^">]+)[">]/;
        my ($kind, $name) = ($1 eq '"' ? 'quoted' : 'system', $2);
        if ($kind eq 'quoted') {
            my $here = ($file =~ m{^(.*)/} ? "$1/" : '') . $name;
            push @{ $includes{$file} }, -f $here ? $here : $name;
        }
        my $rules = $allowed{$folder // ''} or next;
        push @failures, "$file:$.: includes $name, which $folder/ may not"
            unless $name =~ $rules->{$kind};
    }
}}, grep { -d } qw(viewer display pc picture linux dos web tests fuzz bench tools));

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
