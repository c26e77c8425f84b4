// The upload wizard: six steps (type, content, thumbnail, details, clouds, agreement) over one form,
// then the bytes, the thumbnail and the item sent one after another under a veil. A change clears what
// later steps held; closing with something entered asks first; a failed upload says so and keeps it all.
import { buildSetting, lmfLogger } from '@lumenleaf/common';
import { LoadingIcon } from '@lumenleaf/component-library';
import {
  AlertDialog,
  AlertDialogAction,
  AlertDialogCancel,
  AlertDialogContent,
  AlertDialogDescription,
  AlertDialogFooter,
  AlertDialogHeader,
  AlertDialogTitle,
  Button,
  Checkbox,
  cn,
  Dialog,
  DialogContent,
  DialogDescription,
  DialogFooter,
  DialogHeader,
  DialogTitle,
  Input,
  Label,
  Switch,
  Textarea,
  useForm,
  useWatch,
  zodResolver,
} from '@lumenleaf/design-system';
import { loadPDFEngine } from '@lumenleaf/new-reader/engines';
import { authSelectors, useAppSelector } from '@lumenleaf/state';
import { BookOpen, Check, File as FileIcon, Globe, Image, Music, Video, X } from 'lucide-react';
import { useCallback, useEffect, useId, useMemo, useRef, useState, type ReactNode } from 'react';
import type { Resolver } from 'react-hook-form';
import { useCloudsAndContentActions } from '../page/CloudsAndContentActions';
import { contentTypeConfig, contentTypeOf, mimeTypeConfigsByType, SWITCH_TEXTS, type ContentIcon, type ContentTypeKey } from './contentTypes';
import { CloudPicker } from './CloudPicker';
import { ThumbnailStep } from './ThumbnailStep';
import { submitUpload } from './uploadSequence';
import { clearedBy, emptyUploadValues, hasEnteredValues, STEP_FIELDS, titleFromFileName, uploadWizardSchema, type UploadField, type UploadValues } from './uploadRules';
import { useOfferedClouds } from './useOfferedClouds';

const ICONS: Record<ContentIcon, typeof BookOpen> = { book: BookOpen, file: FileIcon, globe: Globe, music: Music, video: Video, image: Image };

function stepTexts(fromCloud: boolean) {
  return [
    { title: 'Content Type', description: 'Select the type of content you want to upload' },
    { title: 'Upload Content', description: 'Select the content you want to upload' },
    { title: 'Select Thumbnail', description: 'Select the thumbnail for your content' },
    { title: 'Content Details', description: 'Enter the details for your content' },
    {
      title: 'Select Clouds',
      description: fromCloud ? 'Select the clouds you want to upload your content to' : 'Optional: select clouds to share it with. With none, it’s only in your My Content.',
    },
    { title: 'Terms and Conditions', description: 'Accept the terms and conditions' },
  ];
}

export interface UploadWizardDialogProps {
  open: boolean;
  onOpenChange(open: boolean): void;
  /** The cloud it was opened from; none from My Content, and then the item needs no cloud. */
  cloudId?: string;
}

function Message({ text }: { text?: string }) {
  return text ? <p className="lmf-text-sm lmf-font-medium lmf-text-destructive">{text}</p> : null;
}

function StepIndicator({ step, titles }: { step: number; titles: string[] }) {
  return (
    <ol className="lmf-flex lmf-items-center lmf-justify-center lmf-gap-2" aria-label="Steps">
      {titles.map((title, index) => (
        <li
          key={title}
          aria-label={`${title}${index < step ? ', done' : ''}`}
          aria-current={index === step ? 'step' : undefined}
          className={cn(
            'lmf-flex lmf-h-7 lmf-w-7 lmf-items-center lmf-justify-center lmf-rounded-full lmf-border lmf-text-xs',
            index < step && 'lmf-border-primary lmf-bg-primary lmf-text-primary-foreground',
            index === step && 'lmf-border-primary lmf-text-primary',
          )}
        >
          {index < step ? <Check aria-hidden className="lmf-h-4 lmf-w-4" /> : index + 1}
        </li>
      ))}
    </ol>
  );
}

export function UploadWizardDialog({ open, onOpenChange, cloudId }: UploadWizardDialogProps) {
  const actions = useCloudsAndContentActions();
  const token = useAppSelector(authSelectors.getAccessToken);
  const offered = useOfferedClouds();
  const form = useForm<UploadValues>({ resolver: zodResolver(uploadWizardSchema) as unknown as Resolver<UploadValues>, defaultValues: emptyUploadValues(cloudId) });
  const { errors } = form.formState;
  const values = useWatch({ control: form.control }) as UploadValues;
  const [step, setStep] = useState(0);
  const [submitting, setSubmitting] = useState(false);
  const [failed, setFailed] = useState(false);
  const [asking, setAsking] = useState(false);
  const keepOpen = useRef(false);
  const lastFileName = useRef('');
  const ids = { file: useId(), url: useId(), title: useId(), description: useId(), agree: useId() };

  // Each opening starts at the first step, with the clouds of where it was opened.
  useEffect(() => {
    if (!open) return;
    setStep(0);
    setFailed(false);
    form.setValue('clouds', cloudId ? [cloudId] : []);
  }, [open, cloudId, form]);

  /** A change the user makes: it clears every later step's values. */
  const change = useCallback(
    (field: Exclude<UploadField, 'content'>, value: unknown) => {
      form.setValue(field, value as never);
      form.clearErrors(field.startsWith('content.') ? 'content' : (field as keyof UploadValues));
      for (const [name, start] of clearedBy(field, cloudId)) form.setValue(name, start as never);
      if (field === 'content.type' || field === 'content.file' || field === 'content.url') lastFileName.current = '';
    },
    [form, cloudId],
  );
  // Set by the wizard itself: they clear nothing.
  const onThumbnail = useCallback((picture: string) => form.setValue('thumbnail', picture), [form]);
  const onFileName = useCallback(
    (name: string) => {
      if (name === lastFileName.current) return;
      lastFileName.current = name;
      form.setValue('title', titleFromFileName(name));
    },
    [form],
  );

  const config = contentTypeOf(values.content?.type);
  const content = useMemo(() => ({ type: values.content?.type ?? '', file: values.content?.file ?? null, url: values.content?.url ?? '' }), [values.content?.type, values.content?.file, values.content?.url]);
  const texts = stepTexts(!!cloudId);
  const last = step === texts.length - 1;
  const nextDisabled =
    (step === 1 && !content.file && !content.url.trim()) || (step === 3 && !values.title?.trim()) || (step === 4 && !!cloudId && !values.clouds?.length);

  const next = async () => {
    if (await form.trigger(STEP_FIELDS[step] as (keyof UploadValues)[])) setStep(step + 1);
  };
  const submit = async () => {
    if (!(await form.trigger('termsAndConditions'))) return;
    setSubmitting(true);
    try {
      await submitUpload(token, form.getValues());
      form.setValue('termsAndConditions', false);
      void actions.refresh();
      onOpenChange(false);
    } catch (error) {
      lmfLogger.error('The upload failed', error);
      setFailed(true);
    } finally {
      setSubmitting(false);
    }
  };
  const requestClose = (next: boolean) => {
    if (next) return onOpenChange(true);
    if (hasEnteredValues(form.getValues()) && !submitting) setAsking(true);
    else onOpenChange(false);
  };

  const chooseType = (key: ContentTypeKey) => {
    // The engine and its worker load while the user picks the file, not when the pages are wanted.
    if (key === 'book') void loadPDFEngine().then((engine) => engine.engineWorker(), () => undefined);
    change('content.type', key);
    if (contentTypeOf(key)) setStep(1);
  };

  let body: ReactNode;
  if (step === 0) {
    body = (
      <div className="lmf-grid lmf-grid-cols-2 lmf-gap-3">
        {contentTypeConfig.map((type) => {
          const Icon = ICONS[type.icon];
          return (
            <Button key={type.key} type="button" variant="outline" className="lmf-h-auto lmf-flex-col lmf-gap-2 lmf-py-4" onClick={() => chooseType(type.key)}>
              <Icon aria-hidden className={cn('lmf-h-6 lmf-w-6', type.colour)} />
              {type.label}
            </Button>
          );
        })}
        <Message text={errors.content?.type?.message} />
      </div>
    );
  } else if (step === 1 && config) {
    body = (
      <div className="lmf-grid lmf-gap-3">
        {config.fileLabel && (
          <div className="lmf-grid lmf-gap-1">
            <Label htmlFor={ids.file}>{config.fileLabel}</Label>
            {content.file ? (
              <div className="lmf-flex lmf-items-center lmf-gap-2 lmf-rounded lmf-border lmf-px-3 lmf-py-2 lmf-text-sm">
                <span className="lmf-min-w-0 lmf-flex-1 lmf-truncate" data-testid="chosen-file">
                  {content.file.name}
                </span>
                <Button type="button" variant="ghost" size="icon" aria-label={`Remove ${content.file.name}`} onClick={() => change('content.file', null)}>
                  <X aria-hidden className="lmf-h-4 lmf-w-4" />
                </Button>
              </div>
            ) : (
              <Input
                id={ids.file}
                type="file"
                accept={mimeTypeConfigsByType[config.key].map((type) => type.mimeType).join(',')}
                onChange={(event) => change('content.file', event.target.files?.[0] ?? null)}
              />
            )}
            <Message text={errors.content?.file?.message} />
          </div>
        )}
        {config.fileLabel && config.urlLabel && <p className="lmf-text-center lmf-text-sm lmf-text-muted-foreground">OR</p>}
        {config.urlLabel && (
          <div className="lmf-grid lmf-gap-1">
            <Label htmlFor={ids.url}>{config.urlLabel}</Label>
            <Input id={ids.url} type="url" placeholder="https://" value={content.url} onChange={(event) => change('content.url', event.target.value)} />
            <Message text={errors.content?.url?.message} />
          </div>
        )}
      </div>
    );
  } else if (step === 2 && config) {
    body = (
      <div className="lmf-grid lmf-gap-2">
        <ThumbnailStep config={config} content={content} onThumbnail={onThumbnail} onFileName={onFileName} />
        <Message text={errors.thumbnail?.message} />
      </div>
    );
  } else if (step === 3 && config) {
    body = (
      <div className="lmf-flex lmf-gap-4">
        <div className="lmf-aspect-[3/4] lmf-w-36 lmf-shrink-0 lmf-overflow-hidden lmf-rounded lmf-border lmf-bg-muted">
          {values.thumbnail && <img src={values.thumbnail} alt="Thumbnail" className="lmf-h-full lmf-w-full lmf-object-cover" />}
        </div>
        <div className="lmf-grid lmf-flex-1 lmf-content-start lmf-gap-3">
          <div className="lmf-grid lmf-gap-1">
            <Label htmlFor={ids.title}>Title</Label>
            <Input id={ids.title} placeholder="Title" value={values.title ?? ''} onChange={(event) => change('title', event.target.value)} />
            <Message text={errors.title?.message} />
          </div>
          <div className="lmf-grid lmf-gap-1">
            <Label htmlFor={ids.description}>Description (optional)</Label>
            <Textarea id={ids.description} rows={3} placeholder="What it's about, or why you've added it" value={values.description ?? ''} onChange={(event) => change('description', event.target.value)} />
          </div>
          {config.switches.map((name) => (
            <label key={name} className="lmf-flex lmf-items-center lmf-justify-between lmf-gap-3">
              <span>
                <span className="lmf-block lmf-text-sm lmf-font-medium">{SWITCH_TEXTS[name].label}</span>
                <span className="lmf-block lmf-text-xs lmf-text-muted-foreground">{SWITCH_TEXTS[name].description}</span>
              </span>
              <Switch aria-label={SWITCH_TEXTS[name].label} checked={!!values[name]} onCheckedChange={(checked) => change(name, checked)} />
            </label>
          ))}
        </div>
      </div>
    );
  } else if (step === 4) {
    body = (
      <div className="lmf-grid lmf-gap-2">
        <CloudPicker clouds={offered} value={values.clouds ?? []} onChange={(ids) => change('clouds', ids)} />
        <Message text={errors.clouds?.message} />
      </div>
    );
  } else if (step === 5) {
    body = (
      <div className="lmf-grid lmf-gap-3 lmf-text-sm">
        <p>
          You are uploading this content to the Lumenleaf platform. You agree to respect the rights that publishers and authors hold in it, and you agree to the{' '}
          <a href={buildSetting('TERMS_OF_USE_URL')} target="_blank" rel="noopener noreferrer" className="lmf-text-primary lmf-underline">
            Lumenleaf Terms of Use
          </a>
          .
        </p>
        <div className="lmf-flex lmf-items-center lmf-gap-2">
          <Checkbox id={ids.agree} checked={!!values.termsAndConditions} onCheckedChange={(checked) => change('termsAndConditions', checked === true)} />
          <Label htmlFor={ids.agree}>I Agree</Label>
        </div>
        <Message text={errors.termsAndConditions?.message} />
      </div>
    );
  }

  return (
    <>
      <Dialog open={open} onOpenChange={requestClose}>
        <DialogContent className="lmf-z-[300] lmf-max-h-[90vh] lmf-max-w-2xl lmf-overflow-y-auto" aria-busy={submitting}>
          <DialogHeader>
            <DialogTitle>{texts[step]!.title}</DialogTitle>
            <DialogDescription>{texts[step]!.description}</DialogDescription>
          </DialogHeader>
          <StepIndicator step={step} titles={texts.map((text) => text.title)} />
          {body}
          {step > 0 && (
            <DialogFooter>
              <Button type="button" variant="outline" onClick={() => setStep(step - 1)}>
                Back
              </Button>
              {last ? (
                <Button type="button" disabled={!values.termsAndConditions || submitting} onClick={() => void submit()}>
                  Submit
                </Button>
              ) : (
                <Button type="button" disabled={nextDisabled} onClick={() => void next()}>
                  Next
                </Button>
              )}
            </DialogFooter>
          )}
          {submitting && (
            <div role="status" className="lmf-absolute lmf-inset-0 lmf-z-10 lmf-flex lmf-flex-col lmf-items-center lmf-justify-center lmf-gap-3 lmf-rounded-lg lmf-bg-background/80">
              <LoadingIcon loading position="relative" />
              <p>Uploading...</p>
            </div>
          )}
        </DialogContent>
      </Dialog>
      <AlertDialog open={failed} onOpenChange={setFailed}>
        <AlertDialogContent className="lmf-z-[310]">
          <AlertDialogHeader>
            <AlertDialogTitle>Upload Failed</AlertDialogTitle>
            <AlertDialogDescription>Failed to upload content. Please try again.</AlertDialogDescription>
          </AlertDialogHeader>
          <AlertDialogFooter>
            <AlertDialogAction>Close</AlertDialogAction>
          </AlertDialogFooter>
        </AlertDialogContent>
      </AlertDialog>
      <AlertDialog
        open={asking}
        onOpenChange={(next) => {
          if (next) return;
          setAsking(false);
          if (!keepOpen.current) onOpenChange(false);
          keepOpen.current = false;
        }}
      >
        <AlertDialogContent className="lmf-z-[310]">
          <AlertDialogHeader>
            <AlertDialogTitle>Are you sure you want to close?</AlertDialogTitle>
            <AlertDialogDescription>You have unsaved changes. If you close now, all your progress will be lost.</AlertDialogDescription>
          </AlertDialogHeader>
          <AlertDialogFooter>
            <AlertDialogCancel onClick={() => (keepOpen.current = true)}>Cancel</AlertDialogCancel>
            <AlertDialogAction>Close anyway</AlertDialogAction>
          </AlertDialogFooter>
        </AlertDialogContent>
      </AlertDialog>
    </>
  );
}
