// A teacher's class progress in a cloud's card: the cloud's student members against its published
// assessments, each cell the latest attempt's state or score, with the summary figures, a filter, and
// "Start marking" into the first attempt waiting. Built afresh at each showing and cancelled with it.
import { Button, cn } from '@lumenleaf/design-system';
import { usersSelectors, useAppSelector, type Cloud, type User } from '@lumenleaf/state';
import { useQuery } from '@tanstack/react-query';
import { useMemo, useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { loadClassProgress } from './classProgressLoad';
import { cloudsListOffset, keepAssessmentOrigin } from './origin';
import {
  attemptLabel,
  attemptStatus,
  averageScore,
  BADGE_BACKGROUNDS,
  CELL_COLOURS,
  filterStudents,
  initials,
  nextToMark,
  statusWords,
  studentName,
  summarizeProgress,
  type ProgressColumn,
  type ProgressFilter,
} from './progress';
import { useAssessmentViewer } from './viewer';

const FILTERS: { value: ProgressFilter; label: string }[] = [
  { value: 'all', label: 'All students' },
  { value: 'to-mark', label: 'Needs marking' },
  { value: 'not-satisfactory', label: 'Not yet satisfactory' },
];

const LEGEND = [
  { label: 'To mark', colour: '#f3a62f' },
  { label: 'In progress', colour: '#6799db' },
  { label: 'Satisfactory', colour: '#36a366' },
  { label: 'Not yet satisfactory', colour: '#df454b' },
];

const percent = (value: number | undefined) => (value === undefined ? '—' : `${value}%`);

function SummaryCard({ label, figure, line }: { label: string; figure: string; line: string }) {
  return (
    <div className="lmf-flex lmf-flex-col lmf-rounded-xl lmf-border lmf-bg-card lmf-p-3">
      <span className="lmf-text-xs lmf-font-semibold lmf-text-muted-foreground">{label}</span>
      <span className="lmf-text-2xl lmf-font-bold">{figure}</span>
      <span className="lmf-text-xs lmf-text-muted-foreground">{line}</span>
    </div>
  );
}

function Message({ text, children }: { text: string; children?: React.ReactNode }) {
  return (
    <div role="status" className="lmf-flex lmf-flex-col lmf-items-start lmf-gap-2 lmf-py-4 lmf-text-sm lmf-text-muted-foreground">
      <p>{text}</p>
      {children}
    </div>
  );
}

export interface TeacherOverviewProps {
  cloud: Cloud;
  cloudName: string;
}

export function TeacherOverview({ cloud, cloudName }: TeacherOverviewProps) {
  const { token, userId, selectedCloudId } = useAssessmentViewer();
  const navigate = useNavigate();
  const users = useAppSelector(usersSelectors.getUsers);
  const students = useMemo(() => {
    const members = new Set(cloud.members);
    return users.filter((user) => user.role === 'Student' && members.has(user.id));
  }, [users, cloud.members]);
  const resources = useMemo(() => (cloud.resources ?? []).filter((resource) => resource.type === 'VETAssessment' || resource.type === 'AssessmentGroup').map(({ type, id }) => ({ type, id })), [cloud.resources]);
  const studentIds = useMemo(() => students.map((student) => student.id), [students]);
  const ready = resources.length > 0 && students.length > 0 && !!token;

  const progress = useQuery({
    queryKey: ['class-progress', userId, cloud.id, resources, studentIds],
    queryFn: ({ signal }) => loadClassProgress(resources, studentIds, token!, signal),
    enabled: ready,
    refetchOnMount: 'always',
    gcTime: 0,
    // Offline the view fails with its Retry rather than waiting for the network.
    networkMode: 'always',
  });
  const [filter, setFilter] = useState<ProgressFilter>('all');

  if (resources.length === 0) return <Message text="No assessments have been added to this cloud." />;
  if (students.length === 0) return <Message text="No student members are available for this cloud." />;
  if (!token) return <Message text="Sign in to view class progress." />;
  if (progress.isError) {
    return (
      <div role="alert" className="lmf-flex lmf-flex-col lmf-items-start lmf-gap-2 lmf-py-4 lmf-text-sm">
        <p>Unable to load class progress. Please try again.</p>
        <Button size="sm" variant="outline" onClick={() => void progress.refetch()}>
          Retry
        </Button>
      </div>
    );
  }
  if (!progress.data) return <Message text="Loading class progress..." />;
  if (progress.data.length === 0) return <Message text="No published assessments are available in this cloud." />;

  const open = (assessmentId: string, studentId?: string, attemptId?: string) => {
    keepAssessmentOrigin(assessmentId, { cloudId: cloud.id, cloudName, selectedCloudId, containerPosition: cloudsListOffset(), cloudPosition: 0 });
    const assessment = encodeURIComponent(assessmentId);
    navigate(studentId && attemptId ? `/assessment/${assessment}/grade/users/${encodeURIComponent(studentId)}/attempts/${encodeURIComponent(attemptId)}` : `/assessment/${assessment}`);
  };
  return <ProgressGrid cloudName={cloudName} columns={progress.data} students={students} filter={filter} onFilter={setFilter} onOpen={open} />;
}

interface ProgressGridProps {
  cloudName: string;
  columns: ProgressColumn[];
  students: User[];
  filter: ProgressFilter;
  onFilter(filter: ProgressFilter): void;
  onOpen(assessmentId: string, studentId?: string, attemptId?: string): void;
}

function ProgressGrid({ cloudName, columns, students, filter, onFilter, onOpen }: ProgressGridProps) {
  const studentIds = students.map((student) => student.id);
  const summary = summarizeProgress(columns, studentIds);
  const next = nextToMark(columns, studentIds);
  const shown = filterStudents(students, columns, filter);

  return (
    <section aria-label={`${cloudName} class progress`} className="lmf-flex lmf-flex-col lmf-gap-3">
      <div className="lmf-grid lmf-grid-cols-2 lmf-gap-3 min-[701px]:lmf-grid-cols-4">
        <button
          type="button"
          disabled={!next}
          aria-label={`Start marking ${summary.toMark} task attempts`}
          onClick={() => next && onOpen(next.column.id, next.studentId, next.attempt.id)}
          className="lmf-flex lmf-flex-col lmf-items-start lmf-rounded-xl lmf-border lmf-border-[#f6d599] lmf-bg-[#fff6e5] lmf-p-3 lmf-text-left lmf-text-[#805000] enabled:hover:lmf-bg-[#ffedc7] disabled:lmf-cursor-default"
        >
          <span className="lmf-text-xs lmf-font-semibold">To mark</span>
          <span className="lmf-text-2xl lmf-font-bold">{summary.toMark}</span>
          <span className="lmf-text-xs">{next ? 'Start marking →' : 'All marking up to date'}</span>
        </button>
        <SummaryCard label="Submitted" figure={percent(summary.submissionRate)} line="of all task attempts" />
        <SummaryCard label="Average score" figure={percent(summary.averageScore)} line="marked attempts only" />
        <SummaryCard label="Not started" figure={String(summary.notStarted)} line="task attempts" />
      </div>
      <div className="lmf-flex lmf-flex-wrap lmf-items-center lmf-justify-between lmf-gap-2">
        <div role="group" aria-label="Filter students" className="lmf-flex lmf-gap-1">
          {FILTERS.map((choice) => (
            <Button key={choice.value} size="sm" variant={filter === choice.value ? 'default' : 'outline'} aria-pressed={filter === choice.value} onClick={() => onFilter(choice.value)}>
              {choice.label}
            </Button>
          ))}
        </div>
        <ul aria-label="Progress legend" className="lmf-flex lmf-flex-wrap lmf-gap-3 lmf-text-xs">
          {LEGEND.map((entry) => (
            <li key={entry.label} className="lmf-flex lmf-items-center lmf-gap-1">
              <span aria-hidden className="lmf-inline-block lmf-h-2.5 lmf-w-2.5 lmf-rounded-sm" style={{ backgroundColor: entry.colour }} />
              {entry.label}
            </li>
          ))}
        </ul>
      </div>
      <p className="lmf-text-xs lmf-text-muted-foreground">
        {students.length} students · {columns.length} assessments · Latest attempts. Scores include completed grading; returned attempts are excluded.
      </p>
      <div role="region" aria-label="Student assessment progress" tabIndex={0} className="lmf-overflow-x-auto lmf-rounded-lg lmf-border">
        <table className="lmf-w-max lmf-min-w-full lmf-border-collapse lmf-text-sm">
          <caption className="lmf-sr-only">Student results for {cloudName}</caption>
          <thead>
            <tr>
              <th scope="col" className="lmf-sticky lmf-left-0 lmf-z-10 lmf-w-[220px] lmf-min-w-[220px] lmf-bg-card lmf-p-2 lmf-text-left">
                Student
              </th>
              {columns.map((column) => (
                <th key={column.id} scope="col" className="lmf-min-w-[160px] lmf-p-2 lmf-text-left">
                  <button type="button" className="lmf-font-semibold hover:lmf-underline" onClick={() => onOpen(column.id)}>
                    {column.name}
                  </button>
                </th>
              ))}
              <th scope="col" className="lmf-w-[80px] lmf-min-w-[80px] lmf-p-2 lmf-text-left">
                Avg.
              </th>
            </tr>
          </thead>
          <tbody>
            {shown.length === 0 ? (
              <tr>
                <td colSpan={columns.length + 2} className="lmf-p-3 lmf-text-center lmf-text-muted-foreground">
                  No students match this filter.
                </td>
              </tr>
            ) : (
              shown.map((student, row) => {
                const name = studentName(student);
                const average = averageScore(columns.map((column) => column.attempts.get(student.id)));
                return (
                  <tr key={student.id} className="lmf-border-t">
                    <th scope="row" className="lmf-sticky lmf-left-0 lmf-z-10 lmf-bg-card lmf-p-2 lmf-text-left lmf-font-normal">
                      <span className="lmf-flex lmf-items-center lmf-gap-2">
                        <span aria-hidden className="lmf-flex lmf-h-7 lmf-w-7 lmf-shrink-0 lmf-items-center lmf-justify-center lmf-rounded-full lmf-text-xs lmf-font-bold" style={{ backgroundColor: BADGE_BACKGROUNDS[row % BADGE_BACKGROUNDS.length], color: '#172033' }}>
                          {initials(student.firstName, student.lastName)}
                        </span>
                        <span className="lmf-truncate">{name}</span>
                      </span>
                    </th>
                    {columns.map((column) => {
                      const attempt = column.attempts.get(student.id);
                      const label = attemptLabel(attempt);
                      const words = statusWords(attempt);
                      const colours = CELL_COLOURS[attemptStatus(attempt)];
                      const invitation = attempt ? 'Open the attempt' : 'Open the assessment';
                      return (
                        <td key={column.id} className="lmf-p-2">
                          <button
                            type="button"
                            title={words}
                            aria-label={`${name}, ${column.name}: ${words}${label !== words ? ` (${label})` : ''}. ${invitation}`}
                            data-status={attemptStatus(attempt)}
                            className={cn('lmf-rounded-full lmf-px-3 lmf-py-1 lmf-text-xs lmf-font-semibold')}
                            style={{ backgroundColor: colours.background, color: colours.text }}
                            onClick={() => onOpen(column.id, attempt ? student.id : undefined, attempt?.id)}
                          >
                            {label}
                          </button>
                        </td>
                      );
                    })}
                    <td className="lmf-p-2 lmf-font-bold">{percent(average)}</td>
                  </tr>
                );
              })
            )}
          </tbody>
        </table>
      </div>
    </section>
  );
}
