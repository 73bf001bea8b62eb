# results.csv as three panels against N (log scales), one line per tool:
# start to painted list, one PgDn, peak RSS. Runs that timed out leave gaps.
#   gnuplot -e "csv='results.csv'; png='results.png'" plot.gnuplot
set datafile separator ","
set terminal pngcairo size 1500,500 noenhanced font ",10"
set output png
set logscale xy
set key top left
set grid
set xlabel "records (N)"
set multiplot layout 1,3
tools = "labdesk printf dialog whiptail fzf"
# printf does not page: it has no PgDn line.
paging = "labdesk dialog whiptail fzf"
# One tool's finished runs, so each line joins its own points.
rows(t) = sprintf("< awk -F, '$1 == \"%s\" && $6 == \"ok\"' '%s'", t, csv)
set title "start to painted list"
set ylabel "ms"
plot for [t in tools] rows(t) using 2:3 with linespoints title t
set title "one PgDn"
plot for [t in paging] rows(t) using 2:4 with linespoints title t
set title "peak RSS (VmHWM)"
set ylabel "KiB"
plot for [t in tools] rows(t) using 2:5 with linespoints title t
unset multiplot
