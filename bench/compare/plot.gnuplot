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
# One tool's finished runs, so each line joins its own points.
rows(t) = sprintf("< awk -F, '$1 == \"%s\" && $6 == \"ok\"' '%s'", t, csv)
set title "start to painted list"
set ylabel "ms"
plot for [i=1:words(tools)] rows(word(tools, i)) using 2:3 with linespoints lt i title word(tools, i)
set title "one PgDn"
# printf does not page: no PgDn line, and no key entry; each tool keeps its colour.
plot for [i=1:words(tools)] rows(word(tools, i)) using 2:4 with linespoints lt i \
  title (word(tools, i) eq "printf" ? "" : word(tools, i))
set title "peak RSS (VmHWM)"
set ylabel "KiB"
plot for [i=1:words(tools)] rows(word(tools, i)) using 2:5 with linespoints lt i title word(tools, i)
unset multiplot
